/*
 * Reads the sound and the manager afresh at every call.
 */
#include "app_shell/SoundOnClick.h"

#include "app_shell/SoundManager.h"

namespace colorwood {

void SoundOnClick::MakeSound() {
    if (SoundManager::instance) SoundManager::instance->PlaySfx(sound);
}

}  // namespace colorwood
