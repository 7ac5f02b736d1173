/*
 * Turns its object while "play" is set, scaling each step by the frame time: a 0.05 s frame turns
 * it 12 degrees.
 */
#include "app_shell/kit/LoadingAnimator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace colorwood {

void LoadingAnimator::SetBool(std::string_view name, bool value) {
    if (name == "play") m_play = value;
}

bool LoadingAnimator::GetBool(std::string_view name) const { return name == "play" && m_play; }

void LoadingAnimator::Update() {
    if (m_play) transform()->Rotate(-kDegreesPerSecond * engine::core::Time::deltaTime());
}

}  // namespace colorwood
