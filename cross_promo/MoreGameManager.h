#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class RawImage;
}

namespace colorwood {

// The rotating icon on the home screen's more-games button: the cached icons of the feed's
// apps, in feed order, each shown for kShowSeconds with a shake and a little pop between.
// Icons not cached yet are left out of the rotation.
class MoreGameManager : public engine::core::Component {
public:
    std::vector<std::shared_ptr<engine::render::Texture2D>> Games;
    engine::core::Ref<engine::ui::RawImage> icon;
    std::vector<std::string> FilesNames;
    // An icon load is under way.
    bool isLoading = false;

    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kShakeSeconds = 0.2f;
    static constexpr float kPopSeconds = 0.1f;

    // Appends fileName to FilesNames.
    void SetGame(const std::string& fileName);
    // Loads the cached icons of FilesNames, one after another, into Games.
    void InitGames();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::core::Routine LoadGames();
    engine::core::Routine Rotate();
};

}  // namespace colorwood
