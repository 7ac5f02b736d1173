#pragma once

#include <string>

namespace engine::core {

class Engine;

// The scene graph's bookkeeping, walked from the loaded scenes' roots: every root has no parent
// and names its scene; every child names its parent and its parent's scene; no object is reached
// twice (a cycle or a child in two lists); every object's first component is its transform and
// every component names the object that owns it; and each component sits in the engine's frame
// loop at the slot it records. The engine runs Verify after every frame when kHeavyChecks is on.
class SceneGraphCheck {
public:
    // The first fault found, described with the objects' names, or empty when there is none.
    static std::string FindFault(Engine& engine);
    // Calls InvariantBroken with the first fault, if there is one.
    static void Verify(Engine& engine);
};

}  // namespace engine::core
