/*
 * Checks that the object tree and the engine's component list agree, and reports the first
 * mismatch as text. FindFault walks each loaded scene depth first through Walk, which records the
 * objects it reached. That set then serves a second pass, where list and tree are compared in both
 * directions. Verify turns a non-empty result into a broken invariant. Nothing in the graph is
 * changed along the way.
 */
#include "platform/core/SceneGraphCheck.h"

#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InvariantCheck.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Transform.h"

namespace engine::core {
namespace {

// State of one walk over all loaded scenes. A method that returns false has filled fault first,
// and its callers unwind at once, so the message describes the first fault met.
struct Walk {
    const std::vector<Component*>& registry;
    // Shared across scenes, so an object listed under two scenes is caught as well as one listed
    // twice in the same scene.
    std::unordered_set<const GameObject*> seen;
    std::string fault;

    std::string Quote(const GameObject* object) const { return "'" + object->name() + "'"; }

    bool Components(const GameObject* object) {
        // The count is tested before slot 0 is read, so an object without components gives a fault
        // message rather than a lookup at a missing index.
        if (object->transform() == nullptr || object->componentCount() == 0 ||
            object->GetComponentAt(0) != object->transform()) {
            fault = Quote(object) + " does not have its transform as its first component";
            return false;
        }
        for (int i = 0; i < object->componentCount(); ++i) {
            const Component* component = object->GetComponentAt(i);
            if (component == nullptr || component->gameObject() != object) {
                fault = "component " + std::to_string(i) + " of " + Quote(object) +
                        " names another object as its owner";
                return false;
            }
        }
        return true;
    }

    // Checks one object and then its subtree. The caller passes the parent and scene it came from,
    // and the object's own back links must match them; parent is null for a root.
    bool Object(const GameObject* object, const GameObject* parent, const Scene* scene) {
        // Inserting before the descent is what ends the recursion on a cycle: if A holds B and B
        // holds A, the second visit to A fails here.
        if (!seen.insert(object).second) {
            fault = Quote(object) + " is reached twice: a cycle or a child in two lists";
            return false;
        }
        if (object->parent() != parent) {
            fault = parent == nullptr
                        ? "root " + Quote(object) + " of scene '" + scene->name() +
                              "' has a parent"
                        : Quote(object) + " is a child of " + Quote(parent) +
                              " but names another parent";
            return false;
        }
        if (object->scene() != scene) {
            fault = Quote(object) + " is in scene '" + scene->name() + "' but names another";
            return false;
        }
        if (!Components(object)) return false;
        for (int i = 0; i < object->childCount(); ++i) {
            const GameObject* child = object->GetChild(i);
            if (child == nullptr) {
                fault = "child " + std::to_string(i) + " of " + Quote(object) + " is missing";
                return false;
            }
            if (!Object(child, object, scene)) return false;
        }
        return true;
    }
};

}  // namespace

std::string SceneGraphCheck::FindFault(Engine& engine) {
    Walk walk{engine.m_behaviours, {}, {}};
    for (Scene* scene : engine.scenes().LoadedScenes()) {
        for (const GameObject* root : scene->GetRootGameObjects()) {
            if (root == nullptr) return "scene '" + scene->name() + "' holds an empty root";
            if (!walk.Object(root, nullptr, scene)) return walk.fault;
        }
    }
    // The frame loop's list: each entry at the slot it records, and every component of the
    // graph in it (destroyed ones leave it when they are deleted).
    for (std::size_t slot = 0; slot < engine.m_behaviours.size(); ++slot) {
        // Null entries are allowed in the list and skipped; only a component that is present must
        // record its own slot.
        const Component* c = engine.m_behaviours[slot];
        if (c != nullptr && c->m_slot != slot) {
            return "component '" + c->name() + "' sits at slot " + std::to_string(slot) +
                   " of the frame loop but records slot " + std::to_string(c->m_slot);
        }
    }
    // The opposite direction: the loop above can't notice a component that is absent from the
    // list, so every object reached by the walk is looked up from its side.
    for (const GameObject* object : walk.seen) {
        for (int i = 0; i < object->componentCount(); ++i) {
            const Component* c = object->GetComponentAt(i);
            // The range test must come first, since the recorded slot is used as an index: with 10
            // entries, a slot of 10 is reported without being read.
            if (c->m_slot >= engine.m_behaviours.size() || engine.m_behaviours[c->m_slot] != c) {
                return "component " + std::to_string(i) + " of '" + object->name() +
                       "' is not in the frame loop";
            }
        }
    }
    return {};
}

void SceneGraphCheck::Verify(Engine& engine) {
    const std::string fault = FindFault(engine);
    if (!fault.empty()) InvariantBroken("scene graph: " + fault);
}

}  // namespace engine::core
