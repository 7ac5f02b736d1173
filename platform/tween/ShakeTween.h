#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

// A shake of a position or scale around the value it has when the shake starts: the value
// jumps back and forth through a zig-zag of random offsets and comes to rest exactly on
// its start value. Vector2 shakes stay in the x/y plane.
class ShakeTween final : public Tween {
public:
    // strength: the largest offset on each axis (units of the value); vibrato: offsets per
    // second (a shake has at least one); randomness: degrees 0..180 by which each new
    // direction may turn away from straight back; fadeOut: offsets shrink linearly to 0
    // instead of keeping full strength. The offsets are drawn from the app's random
    // generator when the shake starts.
    ShakeTween(std::function<core::Vector3()> getter, std::function<void(core::Vector3)> setter,
               double durationSeconds, core::Vector3 strength, int vibrato, float randomness,
               bool fadeOut, bool planar);

    const core::Vector3& StartValue() const { return m_start; }
    // The zig-zag's corners relative to the start value, first and last ones zero.
    const std::vector<core::Vector3>& Offsets() const { return m_offsets; }

protected:
    void Startup() override;
    void Apply(float fraction, double loopSeconds) override;

private:
    core::Vector3 NextDirection(core::Vector3 previous) const;

    std::function<core::Vector3()> m_getter;
    std::function<void(core::Vector3)> m_setter;
    core::Vector3 m_strength;
    int m_vibrato;
    float m_randomness;
    bool m_fadeOut;
    bool m_planar;
    core::Vector3 m_start;
    std::vector<core::Vector3> m_offsets;
};

}  // namespace engine::tween
