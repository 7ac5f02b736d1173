/*
 * Grows a button from nothing to full size with a tween that the shared tween manager runs after
 * the call has returned. The button may be destroyed in the meantime, so the tween's callbacks
 * hold a Ref and test it first.
 */
#include "glow/PopIn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace colorwood::glow {

void PopIn(engine::core::GameObject* button, float delay) {
    if (!button) return;
    engine::core::Transform* transform = button->transform();
    const engine::core::Ref<engine::core::GameObject> guard(button);
    engine::tween::TweenManager::Main().KillByTarget(transform);
    // Scale 0 is set at once, not by the tween, so the button stays hidden during the delay.
    transform->SetLocalScale({0, 0, 1});
    engine::tween::TweenManager::Main()
        .To([guard] { return guard ? guard->transform()->localScale().x : 1.0f; },
            [guard](float v) {
                if (guard) guard->transform()->SetLocalScale({v, v, 1});
            },
            1.0f, 0.3f)
        .SetEase(engine::tween::Ease::OutBack)
        .SetDelay(delay)
        .SetTarget(transform)
        .SetGuard([guard] { return static_cast<bool>(guard); });
}

}  // namespace colorwood::glow
