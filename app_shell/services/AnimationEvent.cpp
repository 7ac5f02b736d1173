/*
 * Hides its own object by deactivating it, which leaves it available to be shown again.
 */
#include "app_shell/services/AnimationEvent.h"

#include "platform/core/GameObject.h"

namespace colorwood {

void AnimationEvent::DisableObject() { gameObject()->SetActive(false); }

}  // namespace colorwood
