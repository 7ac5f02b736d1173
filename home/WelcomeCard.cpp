/*
 * Hides the big logo while the card is active and restores it afterwards.
 */
#include "home/WelcomeCard.h"

#include "platform/core/GameObject.h"

namespace colorwood {

void WelcomeCard::OnEnable() {
    if (Logo) Logo->SetActive(false);
}

void WelcomeCard::OnDisable() {
    if (Logo) Logo->SetActive(true);
}

}  // namespace colorwood
