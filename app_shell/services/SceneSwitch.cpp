/*
 * Routes a scene change through the loading overlay when one is live, and otherwise straight to
 * the scene manager.
 */
#include "app_shell/services/SceneSwitch.h"

#include <string>

#include "app_shell/services/DisablePanel.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace colorwood {

void SwitchScene(std::string_view sceneName, bool showPromo) {
    if (DisablePanel::instance) {
        DisablePanel::instance->LoadScene(sceneName, showPromo);
        return;
    }
    // showPromo has no effect on this path, as the panels belong to the overlay.
    engine::core::Log::Info("Scene switch without the loading overlay to " +
                            std::string(sceneName));
    engine::core::SceneManager::LoadScene(sceneName);
}

}  // namespace colorwood
