#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class Button;
class RawImage;
}  // namespace engine::ui

namespace colorwood {

// One tile of the home screen's more-games panel: another app of the maker, its icon (from the
// icon cache, the app's resources or the content host, see PromoImage) and a button that opens
// its store page. The panel itself sits behind the parental gate.
class MoreGame : public engine::core::Component {
public:
    // The icon area.
    engine::core::Ref<engine::ui::RawImage> icon;
    // The tile's button; SetGame adds the store page to its click event.
    engine::core::Ref<engine::ui::Button> Download;
    // The icon's file name ("7.png").
    std::string FileName;
    // The icon has been shown; it is not fetched again.
    bool isLoading = false;
    // The loading indicator; its first child carries a LoadingAnimator ("play").
    engine::core::Ref<engine::core::GameObject> Loading;
    // The store page opens only after a grown-up answers the parental gate: set on a tile
    // that a child can reach without the gate (the glow pages), clear in the gated panel.
    bool BehindGate = false;

    // Seconds of the press: down to kPressScale and back.
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kPressScale = 0.8f;
    static constexpr float kIconFade = 0.1f;

    // Stores fileName and makes a tap on Download call Onclick(package).
    void SetGame(const std::string& fileName, const std::string& package);
    // Plays Close, presses the tile and opens "market://details?id=" + package.
    void Onclick(const std::string& package);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::core::Routine LoadIcon();
    void ShowIcon(std::shared_ptr<engine::render::Texture2D> texture, bool plain);
    void SetLoadingPlay(bool play);
    std::string m_package;
};

}  // namespace colorwood
