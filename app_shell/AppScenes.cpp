#include "app_shell/AppScenes.h"

#include "app_shell/showcase/ShowcaseScene.h"
#include "platform/core/SceneManager.h"

namespace colorwood {

void RegisterAppScenes() {
    using engine::core::SceneManager;
    SceneManager::Register(kShowcaseSceneName, BuildShowcaseScene);
}

// FIXME: the program opens the toolkit showcase until the app's own launch scene is built.
std::string LaunchSceneName() { return kShowcaseSceneName; }

}  // namespace colorwood
