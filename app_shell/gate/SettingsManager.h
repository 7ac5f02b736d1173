#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Button;
class RectTransform;
class Toggle;
}  // namespace engine::ui

namespace colorwood {

// The settings bar: a strip that slides in when its Setting toggle is switched on and slides
// back out when it is switched off, by hand or after kAutoHideSeconds without a change. It holds
// the Sound and Music switches (each shows its own image while off) and an Info button.
class SettingsManager : public engine::core::Component {
public:
    // Anchored y (canvas units) the bar slides to when open; MinY is how much of it stays in
    // sight when closed (the closed y is the bar's scaled height minus MinY).
    float MinY = 0.0f;
    float MaxY = 0.0f;
    engine::core::Ref<engine::ui::Button> Info;
    // On while the bar is open; its changes are bound to ShowSettingsPanel.
    engine::core::Ref<engine::ui::Toggle> Setting;
    engine::core::Ref<engine::ui::Toggle> Sound;
    engine::core::Ref<engine::ui::Toggle> Music;
    // The bar's own rectangle, taken at its start.
    engine::core::Ref<engine::ui::RectTransform> GetRect;

    // Seconds of the slide in either direction, and of quiet before the bar closes itself.
    static constexpr float kSlideSeconds = 0.15f;
    static constexpr float kAutoHideSeconds = 10.0f;

    // Opens (true) or closes (false) the bar. Opening restarts the auto-hide timer.
    void ShowSettingsPanel(bool state);
    // The Sound or Music switch changed: restarts the auto-hide timer and shows the switch's
    // own image while it is off.
    void SoundValueChanged(engine::ui::Toggle* toggle);
    void MusicValueChanged(engine::ui::Toggle* toggle);
    // Switches Setting off, which slides the bar back through its binding.
    void hide();

protected:
    void Start() override;

private:
    void RestartAutoHide();
    void SwitchChanged(engine::ui::Toggle* toggle);
    void SlideTo(float y);
};

}  // namespace colorwood
