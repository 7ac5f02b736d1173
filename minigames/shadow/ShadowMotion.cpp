/*
 * Builds the scale and rotation tweens for one transform and chains two of each into a pulse with
 * a wobble. The single moves return their handle so that a completion step can be added.
 */
#include "minigames/shadow/ShadowMotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace colorwood::shadow_motion {

using engine::core::Ref;
using engine::core::Transform;
using engine::tween::Ease;
using engine::tween::TweenManager;

namespace {
constexpr float kLeg = 0.2f;
}

engine::tween::TweenHandle ScaleTo(Transform* t, float scale, float seconds, Ease ease) {
    // Only x is read as the start and z is set to 1, so unequal scales become uniform at the first
    // update.
    return TweenManager::Main()
        .To([t] { return t->localScale().x; },
            [t](float s) { t->SetLocalScale({s, s, 1.0f}); }, scale, seconds)
        .SetEase(ease)
        .SetTarget(t)
        .SetGuard(Ref<engine::core::GameObject>(t->gameObject()));
}

engine::tween::TweenHandle RotateTo(Transform* t, float degrees, float seconds, Ease ease) {
    return TweenManager::Main()
        .To([t] { return t->localEulerZ(); }, [t](float z) { t->SetLocalEulerZ(z); }, degrees,
            seconds)
        .SetEase(ease)
        .SetTarget(t)
        .SetGuard(Ref<engine::core::GameObject>(t->gameObject()));
}

void PulseAndWobble(Transform* t, float low, float degrees) {
    const Ref<engine::core::GameObject> guard(t->gameObject());
    // t is a raw pointer and this callback runs one leg later, so the captured guard is tested
    // before t is used again.
    ScaleTo(t, low, kLeg).OnComplete([t, guard] {
        if (guard) ScaleTo(t, 1.0f, kLeg);
    });
    RotateTo(t, degrees, kLeg, Ease::InOutBack).OnComplete([t, guard] {
        if (guard) RotateTo(t, 0.0f, kLeg);
    });
}

}  // namespace colorwood::shadow_motion
