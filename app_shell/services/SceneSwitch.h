#pragma once

#include <string_view>

namespace colorwood {

// The one way the app leaves a scene: through the loading overlay of DisablePanel when it
// exists (showPromo lets the info panels show one panel while the destination loads), else at
// once, with a log line (a scene started on its own in development or a test). Every screen,
// the wallet and the scripts' "switch-scene" go through it.
void SwitchScene(std::string_view sceneName, bool showPromo = false);

}  // namespace colorwood
