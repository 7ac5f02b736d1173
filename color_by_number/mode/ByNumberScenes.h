#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood::bynumber {

// Builds the by-number gallery, scene "HomeColoringNumber".
void BuildGalleryScene(engine::core::Scene& scene);
// Builds the by-number board, scene "MiniColoringNumber", for the picture InstanceInfo names.
void BuildBoardScene(engine::core::Scene& scene);

}  // namespace colorwood::bynumber
