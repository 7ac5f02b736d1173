/*
 * Hooks a listener onto the click event of a button, which then plays the component's sound.
 */
#include "app_shell/sound/SoundOnClick.h"

#include "app_shell/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace colorwood {

void SoundOnClick::Start() {
    auto* button = GetComponent<engine::ui::Button>();
    if (button == nullptr) return;
    // The listener can outlive this component, so it tests a Ref before each call.
    engine::core::Ref<SoundOnClick> self(this);
    button->onClick.AddListener([self] {
        if (self) self->MakeSound();
    });
}

void SoundOnClick::MakeSound() { SoundManager::Play(sound); }

}  // namespace colorwood
