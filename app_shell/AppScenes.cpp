#include "app_shell/AppScenes.h"

#include "app_shell/keys/SceneNames.h"
#include "app_shell/launch/LaunchScene.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/showcase/ShowcaseScene.h"
#include "app_shell/standins/ModeScreens.h"
#include "home/HomeScene.h"
#include "minigames/jumping/JumpingScene.h"
#include "minigames/shadow/ShadowScene.h"
#include "platform/backends/AppRuntime.h"
#include "platform/core/SceneManager.h"

namespace colorwood {

void RegisterAppScenes() {
    using engine::core::SceneManager;
    // The build order: the launch scene is index 0 and the home scene index 1.
    SceneManager::Register(SceneNames::Launch, BuildLaunchScene);
    SceneManager::Register(SceneNames::Home, BuildHomeScene);
    for (const char* mode : {SceneNames::Coloring, SceneNames::ByNumberGallery,
                             SceneNames::ByNumberBoard, SceneNames::Glow})
        SceneManager::Register(mode, BuildModeScreen);
    SceneManager::Register(SceneNames::Shadow, BuildShadowScene);
    SceneManager::Register(SceneNames::Jumping, BuildJumpingScene);
    for (const char* mode : {SceneNames::ConnectFruit, SceneNames::Fireworks})
        SceneManager::Register(mode, BuildModeScreen);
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
