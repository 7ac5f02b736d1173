#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood {

// The home scene "Game" with its GameManager and one button per mode.
void BuildHomeScene(engine::core::Scene& scene);

}  // namespace colorwood
