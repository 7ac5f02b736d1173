#pragma once

#include "app_shell/sound/Sound.h"
#include "platform/core/Component.h"

namespace colorwood {

// A control's own effect: on the object of a ui::Button it plays sound at every click of the
// button; the scene builder sets sound (Click unless told otherwise).
class SoundOnClick : public engine::core::Component {
public:
    Sound sound = Sound::Click;

    // Plays sound through the app's SoundManager (silent while muted or without a manager).
    void MakeSound();

protected:
    // Connects the button on this object, if there is one, to MakeSound.
    void Start() override;
};

}  // namespace colorwood
