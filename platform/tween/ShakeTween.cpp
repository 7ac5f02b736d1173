/*
 * Builds a random zig-zag of offsets once, in Startup, and then has Apply interpolate along it
 * around the start value. Each corner's direction is derived from the one before by NextDirection,
 * while strength and fade only scale the stored offset, so the directions themselves stay unit
 * length.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

namespace engine::tween {

using core::Random;
using core::Vector3;

namespace {

constexpr float kDegrees = core::Mathf::PI / 180.0f;
// A guard against absurd vibrato values: a shake never has more corners than this.
constexpr int kMaxOffsets = 1000;

Vector3 RandomUnit(bool planar) {
    if (planar) {
        const float angle = Random::Range(0.0f, 360.0f) * kDegrees;
        return {std::cos(angle), std::sin(angle), 0.0f};
    }
    // Uniform on the sphere: uniform height and uniform angle around the axis.
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = Random::Range(0.0f, 360.0f) * kDegrees;
    // Rounding could push the difference slightly below 0, which would make the root NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

}  // namespace

ShakeTween::ShakeTween(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       double durationSeconds, Vector3 strength, int vibrato, float randomness,
                       bool fadeOut, bool planar)
    : Tween(durationSeconds),
      m_getter(std::move(getter)),
      m_setter(std::move(setter)),
      m_strength(strength),
      m_vibrato(std::max(vibrato, 0)),
      m_randomness(std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0.0f),
      m_fadeOut(fadeOut),
      m_planar(planar) {
    SetEase(Ease::Linear, kDefaultOvershoot, 0.0f);
}

// Reverses the previous direction and turns it by a random angle of up to m_randomness degrees
// either way; 0 gives a strict back and forth.
Vector3 ShakeTween::NextDirection(Vector3 previous) const {
    const Vector3 back = -previous;
    const float angle = Random::Range(-m_randomness, m_randomness) * kDegrees;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    if (m_planar) return {back.x * c - back.y * s, back.x * s + back.y * c, 0.0f};
    // Turn about a random axis at right angles to the way back (Rodrigues' rotation).
    Vector3 axis = RandomUnit(false);
    // Removing the part along the way back leaves a perpendicular axis; if nothing is left, there
    // is no turn.
    axis = (axis - back * Vector3::Dot(axis, back)).Normalized();
    if (axis == Vector3{}) return back;
    return back * c + Vector3::Cross(axis, back) * s;
}

void ShakeTween::Startup() {
    if (m_getter) m_start = m_getter();
    // Vibrato 10 over 0.5 s gives 5 offsets, so 7 corners with the two zero ends. Clamping before
    // the cast keeps huge values within int range.
    const double wanted = std::round(static_cast<double>(m_vibrato) * m_duration);
    const int count = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(kMaxOffsets)));
    m_offsets.clear();
    m_offsets.reserve(static_cast<std::size_t>(count) + 2);
    m_offsets.push_back({});
    Vector3 direction = RandomUnit(m_planar);
    for (int i = 0; i < count; ++i) {
        if (i > 0) direction = NextDirection(direction);
        // With 5 offsets the fade runs 1, 0.8, 0.6, 0.4, 0.2.
        const float amplitude =
            m_fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        m_offsets.push_back({direction.x * m_strength.x * amplitude,
                             direction.y * m_strength.y * amplitude,
                             direction.z * m_strength.z * amplitude});
    }
    m_offsets.push_back({});
}

void ShakeTween::Apply(float fraction, double /*loopSeconds*/) {
    if (!m_setter || m_offsets.size() < 2) return;
    const float e = std::clamp(Eased(fraction), 0.0f, 1.0f);
    if (e == 0.0f || e == 1.0f) {
        m_setter(m_start);
        return;
    }
    const std::size_t segments = m_offsets.size() - 1;
    const float s = e * static_cast<float>(segments);
    // With 6 segments, e = 0.75 gives s = 4.5, halfway between corners 4 and 5. The cap keeps k +
    // 1 a valid index if s rounds up to 6.
    const std::size_t k = std::min(static_cast<std::size_t>(s), segments - 1);
    const float u = s - static_cast<float>(k);
    m_setter(m_start + Vector3::Lerp(m_offsets[k], m_offsets[k + 1], u));
}

}  // namespace engine::tween
