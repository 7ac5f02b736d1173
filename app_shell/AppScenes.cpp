#include "app_shell/AppScenes.h"

#include <string_view>

#include "app_shell/keys/SceneNames.h"
#include "app_shell/launch/LaunchScene.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/showcase/ShowcaseScene.h"
#include "app_shell/standins/ModeScreens.h"
#include "glow/GlowScene.h"
#include "glow/canvas/GlowPaint.h"
#include "home/HomeScene.h"
#include "platform/backends/AppRuntime.h"
#include "platform/core/SceneManager.h"

namespace colorwood {

void RegisterAppScenes() {
    using engine::core::SceneManager;
    // The build order: the launch scene is index 0 and the home scene index 1.
    SceneManager::Register(SceneNames::Launch, BuildLaunchScene);
    SceneManager::Register(SceneNames::Home, BuildHomeScene);
    // The build order of the modes; the ones not built yet show their stand-in screen.
    for (const char* mode : {SceneNames::Coloring, SceneNames::ByNumberGallery,
                             SceneNames::ByNumberBoard, SceneNames::Glow, SceneNames::Shadow,
                             SceneNames::Jumping, SceneNames::ConnectFruit, SceneNames::Fireworks}) {
        if (std::string_view(mode) == SceneNames::Glow) {
            SceneManager::Register(mode, glow::BuildGlowScene);
        } else {
            SceneManager::Register(mode, BuildModeScreen);
        }
    }
    // Our glow canvas, behind the class name the glow painter creates through the bridge.
    glow::GlowPaint::Register();
    // The toolkit's showcase, for development; nothing in the app leads there.
    SceneManager::Register(SceneNames::Showcase, BuildShowcaseScene);

    // A script's "switch-scene" goes through the app's own scene switch and its overlay.
    engine::AppRuntime::SetSceneSwitcher([](const std::string& scene) {
        if (SceneManager::GetBuildIndex(scene) < 0) return false;
        SwitchScene(scene);
        return true;
    });
}

std::string LaunchSceneName() { return SceneNames::Launch; }

}  // namespace colorwood
