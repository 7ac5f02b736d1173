#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood {

// The fruit puzzle scene "ConnectFruit": the level list, the game page with its rows, the
// pause, failed and winner panels, the confetti and the fade.
void BuildConnectFruitScene(engine::core::Scene& scene);

}  // namespace colorwood
