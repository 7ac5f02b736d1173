#pragma once

#include "app_shell/keys/SceneNames.h"

namespace engine::core {
class Scene;
}

namespace colorwood {

// The name the scene table gives the toolkit showcase.
inline constexpr const char* kShowcaseSceneName = SceneNames::Showcase;

// Builds "Showcase": one screen with every control of the user-interface toolkit (buttons, a
// toggle group, a scroll view of 60 cells, an image whose fill amount is tweened, texts with a
// link, a masked panel and a fading canvas group). It is the toolkit's living test and the place
// to look at it: `colorwood --scene Showcase`.
void BuildShowcaseScene(engine::core::Scene& scene);

}  // namespace colorwood
