#pragma once

#include <functional>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace engine::core {
class Transform;
}

// The little moves of the shadow game's slots. Every tween has its transform as target and is
// guarded by it, so the game can kill a slot's moves and none outlives its slot.
namespace colorwood::shadow_motion {

// Tweens t's uniform scale to scale over seconds.
engine::tween::TweenHandle ScaleTo(engine::core::Transform* t, float scale, float seconds,
                                   engine::tween::Ease ease = engine::tween::Ease::OutQuad);
// Tweens t's rotation about the view axis to degrees over seconds.
engine::tween::TweenHandle RotateTo(engine::core::Transform* t, float degrees, float seconds,
                                    engine::tween::Ease ease = engine::tween::Ease::OutQuad);
// A pulse and a wobble: scale to low and back to 1, rotation to degrees (in-out-back) and back
// to 0, each leg 0.2 s.
void PulseAndWobble(engine::core::Transform* t, float low, float degrees);

}  // namespace colorwood::shadow_motion
