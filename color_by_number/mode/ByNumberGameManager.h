#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coins/IScoreDisplay.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace colorwood::bynumber {

class ByNumberImageInfo;

// The controller of the by-number gallery (scene "HomeColoringNumber"): category pages of
// picture tiles, each showing the child's thumbnail once the picture is in progress and a coin
// badge from the 21st picture of a page on until it is bought; promotion tiles of our other
// apps mixed in; the coin balance.
class ByNumberGameManager : public engine::core::Component, public IScoreDisplay {
public:
    static engine::core::Ref<ByNumberGameManager> Instance;

    // Tiles from this position of a page on cost coins until bought.
    static constexpr int kFreeTiles = 20;

    std::vector<engine::core::Ref<engine::core::GameObject>> ImageParent;
    engine::core::Ref<engine::ui::ScrollRect> ImageScroll;
    std::vector<std::string> CrossPromo;
    std::function<ByNumberImageInfo*(engine::core::GameObject* parent)> PromoTemplate;
    engine::core::Ref<engine::ui::Text> Score;
    std::vector<std::string> UnlockedList;

    void InitialImage();
    engine::core::Routine UpdateImages();
    // The PNG at path as a texture, or null (missing or broken file, logged).
    static std::shared_ptr<engine::render::Texture2D> LoadSavedImage(const std::string& path);
    void UpdateScore(int num) override;
    void OpenCoinsPanel();
    void BackToHome();
    // Shows category page `page` in the scroll view.
    void ShowCategory(int page);
    // Whether UpdateImages has finished (the loading panel is down).
    bool ready() const { return m_ready; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InsertPromotions();
    bool m_ready = false;
};

}  // namespace colorwood::bynumber
