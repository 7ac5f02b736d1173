#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood {

// The fireworks drawing scene "FireWorks": a night sky to draw on, its back button and a
// button that launches an ambient firework.
void BuildFireWorksScene(engine::core::Scene& scene);

}  // namespace colorwood
