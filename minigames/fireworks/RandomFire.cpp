/*
 * Draws one index of fire at random and activates only that effect; with an empty list m_shown
 * stays -1.
 */
#include "minigames/fireworks/RandomFire.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace colorwood {

void RandomFire::Start() {
    if (fire.empty()) return;
    m_shown = engine::core::Random::Range(0, static_cast<int>(fire.size()));
    for (std::size_t i = 0; i < fire.size(); ++i) {
        if (fire[i]) fire[i]->SetActive(static_cast<int>(i) == m_shown);
    }
}

}  // namespace colorwood
