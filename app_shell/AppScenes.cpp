#include "app_shell/AppScenes.h"

#include "platform/core/SceneManager.h"

namespace colorwood {

void RegisterAppScenes() {
    // The scene table grows here as the app's scenes are built.
}

std::string LaunchSceneName() { return {}; }

}  // namespace colorwood
