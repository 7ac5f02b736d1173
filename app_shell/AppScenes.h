#pragma once

#include <string>

namespace colorwood {

// Registers every scene of the app with the scene manager, in build order (the build index is
// the position in this table). Call once per engine, before the first scene loads.
void RegisterAppScenes();

// The scene the program opens when --scene does not name another; empty while the app has
// no launch scene of its own.
std::string LaunchSceneName();

}  // namespace colorwood
