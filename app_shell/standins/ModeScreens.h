#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood {

// A mode's screen until the mode itself is built: its name, a picture and a back button.
void BuildModeScreen(engine::core::Scene& scene);

}  // namespace colorwood
