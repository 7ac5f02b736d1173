#pragma once

#include "app_shell/Sound.h"
#include "platform/core/Component.h"

namespace colorwood {

// A control's own effect: the scene builder sets sound and connects the control's click to
// MakeSound.
class SoundOnClick : public engine::core::Component {
public:
    Sound sound = Sound::Click;

    // Plays sound through the app's SoundManager (silent while muted or without a manager).
    void MakeSound();
};

}  // namespace colorwood
