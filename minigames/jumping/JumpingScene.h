#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood {

// Builds the jumping game "Zadid Ororid": the sky, the monkey on its floor, the lattice's
// platform template, the trail, the clouds and the interface ("LeftButton", "RightButton",
// "BackButton", the time bar, the score, "TOP: ", the coin counter, the tutorial) and the game
// over panel ("ReplayButton", "HomeButton"), with its Controller.
void BuildJumpingScene(engine::core::Scene& scene);

}  // namespace colorwood
