/*
 * Turns a disc and swaps the picture on icon at random, both driven by the frame time in Update.
 * Start shows a first picture without a press; after that Update starts the press and changes the
 * picture in the same frame, so the swap does not wait for the tween.
 */
#include "cross_promo/AnimatedMoreGame.h"

#include <cmath>

#include "app_shell/services/ImageManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

namespace colorwood {

using engine::core::Ref;
using engine::core::Vector3;
using engine::tween::TweenManager;

void AnimatedMoreGame::Start() {
    if (icon) ShowRandomIcon();
}

void AnimatedMoreGame::Update() {
    const float dt = engine::core::Time::deltaTime();
    // The modulo keeps the angle small: 179.5 plus 1 becomes 0.5.
    Rotation = std::fmod(Rotation + Speed * dt, 180.0f);
    if (Sol) Sol->transform()->SetLocalEulerZ(Rotation);
    CurrentTime += dt;
    if (icon && CurrentTime > TimeBetween) {
        Pressed();
        ShowRandomIcon();
        CurrentTime = 0.0f;
    }
}

void AnimatedMoreGame::ShowRandomIcon() {
    if (!icon || !ImageManager::instance) return;
    const auto& games = ImageManager::instance->moreGame;
    if (games.empty()) return;
    // Each draw ignores the last one, so the same app can come up twice running. An entry whose
    // icon gives no texture leaves the old picture up.
    const int pick = engine::core::Random::Range(0, static_cast<int>(games.size()));
    if (auto texture = games[static_cast<std::size_t>(pick)].Icon.Get()) icon->SetTexture(texture);
}

// Needs a set icon, which Update checks first. The tweens hold the transform as a raw pointer, so
// both are guarded by the icon and the callback tests it again before starting the way back.
void AnimatedMoreGame::Pressed() {
    engine::core::Transform* t = icon->transform();
    const Ref<engine::ui::Image> target = icon;
    TweenManager::Main()
        .To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
            Vector3{kPressScale, kPressScale, 1.0f}, kPressSeconds)
        .SetTarget(t)
        .SetGuard(target)
        .OnComplete([t, target] {
            if (!target) return;
            TweenManager::Main()
                .To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                    Vector3{1.0f, 1.0f, 1.0f}, kPressSeconds)
                .SetTarget(t)
                .SetGuard(target);
        });
}

}  // namespace colorwood
