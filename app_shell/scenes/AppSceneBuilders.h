#pragma once

#include <string>

namespace engine::core {
class Scene;
}

namespace colorwood {

// The launch scene's name (build index 0).
inline constexpr const char* kLaunchSceneName = "Splash";
// The home scene (build index 1).
inline constexpr const char* kHomeSceneName = "Game";

// The launch scene: logo, title, the progress bar and the SplashManager.
void BuildLaunchScene(engine::core::Scene& scene);
// The home scene "Game" with its GameManager and one button per mode.
void BuildHomeScene(engine::core::Scene& scene);
// A mode's screen until the mode itself is built: its name, a picture and a back button.
void BuildModeScreen(engine::core::Scene& scene);

}  // namespace colorwood
