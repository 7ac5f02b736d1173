#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood {

// Builds the coloring book scene "Coloring": the page's drawing area with its canvas
// controller, the top bar (back, undo, redo, trash, finish, zoom, coins), the tool toggles and
// the list of colors, patterns and stickers.
void BuildColoringScene(engine::core::Scene& scene);

}  // namespace colorwood
