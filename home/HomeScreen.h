#pragma once

namespace engine::core {
class GameObject;
}

namespace colorwood {

class GameManager;

// Builds the home screen's own pieces under the root canvas and wires them to manager: the
// pages group (category tabs, the page grid's scroll view with its visible window, the glow
// pages), the templates of page cells, glow tiles and grid containers, the pages' back button,
// the coin balance, and, on panelCanvas above it, the parents' welcome panel, the settings
// panel and the more-games panel. It also adds the scene's thumbnail queue (LoadManager).
void BuildHomeScreen(engine::core::GameObject* canvas, engine::core::GameObject* panelCanvas,
                     GameManager* manager);

}  // namespace colorwood
