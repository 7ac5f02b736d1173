#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Image;
class Toggle;
}  // namespace engine::ui

namespace colorwood {

// A sound switch that shows the mute state with its own image: the image shows while sound is
// on and hides while muted (the toggle's check mark, if it has one, shows then). It sits on the
// object of a ui::Toggle; the image is the ui::Image on the same object unless the scene builder
// set another one.
class CustomToggle : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Image> image;

    // value is the toggle's state, true for muted: hides the image when true (it stays enabled
    // and keeps taking touches), shows it when false.
    void OnClick(bool value);

protected:
    // Follows the toggle's changes from now on and shows the stored state ("SoundStatut").
    void Start() override;

private:
    float m_shownAlpha = 1.0f;
};

}  // namespace colorwood
