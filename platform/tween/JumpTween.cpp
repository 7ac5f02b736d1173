/*
 * Moves a Vector3 from the value read in Startup to a fixed end point, with Apply computing each
 * position from the fraction alone, so looping and rewinding need no extra state.
 */
#include "platform/tween/JumpTween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

using core::Vector3;

JumpTween::JumpTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                     Vector3 endValue, float jumpPower, int jumps, double durationSeconds)
    : Tween(durationSeconds),
      m_getter(std::move(getter)),
      m_setter(std::move(setter)),
      m_end(endValue),
      m_power(std::isfinite(jumpPower) ? jumpPower : 0.0f),
      m_jumps(std::max(jumps, 1)) {}

void JumpTween::Startup() {
    if (m_getter) m_start = m_getter();
}

void JumpTween::Apply(float fraction, double /*loopSeconds*/) {
    if (!m_setter) return;
    const float e = Eased(fraction);
    // Both tests are needed because a custom curve may not end on 1, and then the eased position
    // must stand.
    if (fraction >= 1.0f && e == 1.0f) {
        m_setter(m_end);
        return;
    }
    if (fraction <= 0.0f && e == 0.0f) {
        m_setter(m_start);
        return;
    }
    Vector3 p = Vector3::Lerp(m_start, m_end, e);
    // With 2 jumps, fraction 0.25 gives hops 0.5 and u 0.5, the top of the first hop.
    const float hops = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(m_jumps);
    const float u = hops - std::floor(hops);
    // 4u(1 - u) is 0 at take-off and landing and 1 at the top of the hop.
    p.y += m_power * 4.0f * u * (1.0f - u);
    m_setter(p);
}

}  // namespace engine::tween
