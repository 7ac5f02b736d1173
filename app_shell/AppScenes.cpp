#include "app_shell/AppScenes.h"

#include <string_view>

#include "app_shell/keys/SceneNames.h"
#include "app_shell/launch/LaunchScene.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/showcase/ShowcaseScene.h"
#include "coloring_book/ColoringScene.h"
#include "coloring_book/TextureStore.h"
#include "color_by_number/mode/ByNumberScenes.h"
#include "glow/GlowScene.h"
#include "glow/canvas/GlowPaint.h"
#include "home/HomeScene.h"
#include "minigames/connect_fruit/ConnectFruitScene.h"
#include "minigames/fireworks/FireWorksScene.h"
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
    SceneManager::Register(SceneNames::Coloring, BuildColoringScene);
    SceneManager::Register(SceneNames::ByNumberGallery, bynumber::BuildGalleryScene);
    SceneManager::Register(SceneNames::ByNumberBoard, bynumber::BuildBoardScene);
    SceneManager::Register(SceneNames::Glow, glow::BuildGlowScene);
    SceneManager::Register(SceneNames::Shadow, BuildShadowScene);
    SceneManager::Register(SceneNames::Jumping, BuildJumpingScene);
    SceneManager::Register(SceneNames::ConnectFruit, BuildConnectFruitScene);
    SceneManager::Register(SceneNames::Fireworks, BuildFireWorksScene);
    // Our glow canvas, behind the class name the glow painter creates through the bridge.
    glow::GlowPaint::Register();
    // The toolkit's showcase, for development; nothing in the app leads there.
    SceneManager::Register(SceneNames::Showcase, BuildShowcaseScene);

    // A child's picture whose store was cut short (the app killed while leaving a page) is
    // finished, or the old one kept, before any screen reads the pictures.
    TextureStore::Recover();

    // A script's "switch-scene" goes through the app's own scene switch and its overlay.
    engine::AppRuntime::SetSceneSwitcher([](const std::string& scene) {
        if (SceneManager::GetBuildIndex(scene) < 0) return false;
        SwitchScene(scene);
        return true;
    });
}

std::string LaunchSceneName() { return SceneNames::Launch; }

}  // namespace colorwood
