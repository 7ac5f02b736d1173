#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood {

// The launch scene "Splash": logo, title, the progress bar and the SplashManager.
void BuildLaunchScene(engine::core::Scene& scene);

}  // namespace colorwood
