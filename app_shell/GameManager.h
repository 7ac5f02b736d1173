#pragma once

#include <functional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Toggle;
}

namespace colorwood {

// The home scene "Game"'s controller: it restores the sound switch, starts every mode through
// the scene switch and hides the loading overlay once its screen is set up. It registers
// itself at creation, so instance always names the home screen that is open. Without a
// catalog (the home scene opened directly) it sends the app through the launch scene first.
//
// FIXME: the full home screen (page grid, glow pages, settings, coins) replaces this screen.
class GameManager : public engine::core::Component {
public:
    static engine::core::Ref<GameManager> instance;

    engine::core::Ref<engine::core::GameObject> SettingButton;
    engine::core::Ref<engine::core::GameObject> MoreGameButton;
    engine::core::Ref<engine::core::GameObject> PagesBack;
    // The mute switch, on meaning muted.
    engine::core::Ref<engine::ui::Toggle> SoundButton;
    // Makes the click effect of animated buttons at a world position (screen pixels where the
    // scene has no camera) and returns it; its caller destroys it.
    std::function<engine::core::GameObject*(engine::core::Vector3)> EffectOnClick;

    // Mode operations: each plays its sound and switches scene, without an info panel.
    void Play();             // "Coloring"; the page grid will store its scroll position first
    void Glow();             // "GlowGame"
    void ColorByNumber();    // "HomeColoringNumber"
    void PlayShadow();       // "Game 2"
    void PlayHappyMonkey();  // "Zadid Ororid"
    void PlayFruitConnect(); // "ConnectFruit"
    void PlayFireWorks();    // "FireWorks"

    // Switches to sceneName through the loading overlay (directly, logged, without one).
    static void SwitchScene(std::string_view sceneName, bool showPromo);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::core::Routine SetupRoutine();
};

}  // namespace colorwood
