/*
 * Runs one palette button: Set paints and numbers it, a click passes its index and color to the
 * manager, and SelectedAnimation shows whether it is chosen. ColoredCount and Count, which are
 * only read here, decide through isComplete whether a click counts and whether deselecting ends in
 * the number or the check mark. Scale changes go through ScaleTo, so a button has one scale tween
 * at a time.
 */
#include "color_by_number/mode/SetColor.h"

#include <string>

#include "app_shell/sound/SoundManager.h"
#include "color_by_number/mode/ColoringManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace colorwood::bynumber {

using engine::core::Color;

Color SetColor::color() const { return image ? image->color() : Color::White(); }

void SetColor::Set(Color c, std::int32_t index) {
    ColorIndex = index;
    if (image) image->SetColor(c);
    if (DisplayNumber) {
        // Widened to 64 bits before adding 1, so index 2147483647 shows 2147483648 instead of
        // overflowing.
        DisplayNumber->SetText(std::to_string(std::int64_t(index) + 1));
        // Dark swatches get a light number, light ones a dark number.
        const float light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        // Pure red weighs 0.3 and gets a white number; pure green weighs 0.59 and gets a dark one.
        DisplayNumber->SetColor(light < 0.45f ? Color{1, 1, 1, 1} : Color{0.16f, 0.16f, 0.24f, 1});
        DisplayNumber->gameObject()->SetActive(true);
    }
    if (Check) Check->SetActive(false);
}

void SetColor::ScaleTo(float scale, float delay, bool outBack) {
    auto& tweens = engine::tween::TweenManager::Main();
    // Drops the button's running scale tween first, or two would write the scale in turn.
    tweens.KillByTarget(this);
    const engine::core::Ref<engine::core::Transform> target(transform());
    tweens
        .To([target] { return target ? target->localScale().x : 1.0f; },
            [target](float v) {
                if (target) target->SetLocalScale({v, v, 1.0f});
            },
            scale, 0.2f)
        .SetTarget(this)
        .SetGuard(target)
        .SetDelay(delay)
        .SetEase(outBack ? engine::tween::Ease::OutBack : engine::tween::Ease::InOutBack);
}

void SetColor::SelectedAnimation(bool on) {
    if (on) {
        Refresh();
        ScaleTo(1.2f, 0.0f, false);
        return;
    }
    // A number with Count 0 is complete from the start, since 0 >= 0.
    if (isComplete()) {
        HideButton();
        return;
    }
    Refresh();
    ScaleTo(1.0f, engine::core::Random::Range(0.1f, 0.2f), true);
}

void SetColor::HideButton() {
    if (toggle) toggle->SetInteractable(false);
    ScaleTo(1.0f, engine::core::Random::Range(0.1f, 0.2f), true);
    if (DisplayNumber) DisplayNumber->gameObject()->SetActive(false);
    if (Check) Check->SetActive(true);
}

void SetColor::Refresh() {
    if (DisplayNumber) DisplayNumber->gameObject()->SetActive(true);
    if (Check) Check->SetActive(false);
}

void SetColor::OnPointerClick(engine::ui::PointerEventData&) {
    if (isComplete()) return;
    if (SoundManager::instance && !SoundManager::instance->Muet) {
        SoundManager::PlayClip(&SoundManager::ByNumberOnClickColor);
    }
    if (manager) manager->SelectShape(ColorIndex, color());
}

// The tweens are keyed by this pointer, so they must go before the button does.
void SetColor::OnDestroy() { engine::tween::TweenManager::Main().KillByTarget(this); }

}  // namespace colorwood::bynumber
