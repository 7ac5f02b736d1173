#pragma once

#include <functional>

#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

// A jump from wherever the value is when the tween starts to an end point: the value
// travels the straight line between them (eased like any tween) while y rises and falls
// in one or more parabolic hops of `jumpPower` height above that line, landing exactly
// on the end point. The hops keep an even rhythm in time, whatever the easing.
class JumpTween final : public Tween {
public:
    // jumpPower: hop height in the value's units (y up); jumps: number of hops (at least
    // 1).
    JumpTween(std::function<core::Vector3()> getter, std::function<void(core::Vector3)> setter,
              core::Vector3 endValue, float jumpPower, int jumps, double durationSeconds);

    const core::Vector3& StartValue() const { return m_start; }

protected:
    void Startup() override;
    void Apply(float fraction, double loopSeconds) override;

private:
    std::function<core::Vector3()> m_getter;
    std::function<void(core::Vector3)> m_setter;
    core::Vector3 m_start;
    core::Vector3 m_end;
    float m_power;
    int m_jumps;
};

}  // namespace engine::tween
