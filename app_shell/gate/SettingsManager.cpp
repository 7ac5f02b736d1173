/*
 * Slides a settings bar between an open and a closed height by tweening the anchored y of its own
 * rectangle. Opening the bar, or changing its sound or music switch, restarts one delayed call
 * that ends in hide. hide itself moves nothing: it switches the Setting toggle off and leaves the
 * closing slide to whatever is bound to that toggle's change.
 */
#include "app_shell/gate/SettingsManager.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

namespace {
constexpr const char* kHide = "hide";
}  // namespace

void SettingsManager::Start() {
    GetRect = engine::core::Ref<engine::ui::RectTransform>(
        dynamic_cast<engine::ui::RectTransform*>(transform()));
    engine::core::Ref<SettingsManager> self(this);
    if (Sound) {
        engine::core::Ref<engine::ui::Toggle> toggle = Sound;
        Sound->onValueChanged.AddListener([self, toggle](bool) {
            if (self && toggle) self->SoundValueChanged(toggle.Get());
        });
    }
    if (Music) {
        engine::core::Ref<engine::ui::Toggle> toggle = Music;
        Music->onValueChanged.AddListener([self, toggle](bool) {
            if (self && toggle) self->MusicValueChanged(toggle.Get());
        });
    }
    // The info button is there to be seen; a tap on it does nothing yet.
    if (Info) Info->onClick.AddListener([] {});
}

void SettingsManager::RestartAutoHide() {
    // Cancelling first leaves a single pending hide, so the full kAutoHideSeconds count from the
    // latest change.
    CancelInvoke(kHide);
    engine::core::Ref<SettingsManager> self(this);
    Invoke(kHide, kAutoHideSeconds, [self] {
        if (self) self->hide();
    });
}

void SettingsManager::SwitchChanged(engine::ui::Toggle* toggle) {
    RestartAutoHide();
    if (toggle == nullptr) return;
    if (auto* image = toggle->gameObject()->GetComponent<engine::ui::Image>()) {
        image->SetEnabled(!toggle->isOn());
    }
}

void SettingsManager::SoundValueChanged(engine::ui::Toggle* toggle) { SwitchChanged(toggle); }

void SettingsManager::MusicValueChanged(engine::ui::Toggle* toggle) { SwitchChanged(toggle); }

void SettingsManager::SlideTo(float y) {
    // GetRect is empty until Start has run, so an earlier slide falls back to the transform.
    auto* rect = GetRect ? GetRect.Get() : dynamic_cast<engine::ui::RectTransform*>(transform());
    if (rect == nullptr) return;
    engine::core::Ref<engine::ui::RectTransform> target(rect);
    auto& tweens = engine::tween::TweenManager::Main();
    // A slide still running towards the other end would keep writing the same y, so it is ended
    // before the new one starts from the bar's present position.
    tweens.KillByTarget(rect);
    tweens
        .To([target] { return target ? target->anchoredPosition().y : 0.0f; },
            [target](float value) {
                if (target) target->SetAnchoredPosition({target->anchoredPosition().x, value});
            },
            y, kSlideSeconds)
        .SetEase(engine::tween::Ease::Flash)
        .SetTarget(rect)
        .SetGuard(target);
}

void SettingsManager::ShowSettingsPanel(bool state) {
    if (state) {
        CancelInvoke(kHide);
        SlideTo(MaxY);
        RestartAutoHide();
        return;
    }
    auto* rect = GetRect ? GetRect.Get() : dynamic_cast<engine::ui::RectTransform*>(transform());
    if (rect == nullptr) return;
    // With a height of 200, a y scale of 1 and a MinY of 40, the bar closes at y 160.
    SlideTo(rect->rect().height * rect->localScale().y - MinY);
}

void SettingsManager::hide() {
    if (Setting) Setting->SetIsOn(false);
}

}  // namespace colorwood
