/*
 * Answers what the canvas groups at and above an object add up to, by climbing the parents on each
 * call. Nothing is cached, so changes to a group or to the hierarchy show in the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
    // NaN and infinities become fully opaque, since clamp would let NaN through.
    m_alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

namespace {

// Calls fn for each enabled group from object upwards until one ignores its parents.
template <class Fn>
void ForEachGroup(const core::GameObject* object, Fn fn) {
    for (const core::GameObject* at = object; at != nullptr; at = at->parent()) {
        bool stop = false;
        for (CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            fn(*group);
            // Only noted here, so the object's remaining groups still count before the climb ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::InheritedAlpha(const core::GameObject* object) {
    float alpha = 1.0f;
    // Nested groups at 0.5 and 0.8 give 0.4.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

bool CanvasGroup::IsInteractable(const core::GameObject* object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycasts(const core::GameObject* object) {
    bool result = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { result = result && g.blocksRaycasts; });
    return result;
}

}  // namespace engine::ui
