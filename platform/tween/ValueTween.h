#pragma once

#include <functional>
#include <utility>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"

namespace engine::tween {

// A tween of one value from wherever it is when the tween starts (after its delay) to an
// end value, through a getter and a setter.
template <TweenValue T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue,
               double durationSeconds)
        : Tween(durationSeconds),
          m_getter(std::move(getter)),
          m_setter(std::move(setter)),
          m_end(endValue) {}

    const T& StartValue() const { return m_start; }
    const T& EndValue() const { return m_end; }

protected:
    void Startup() override {
        if (m_getter) m_start = m_getter();
    }

    void Apply(float fraction, double /*loopSeconds*/) override {
        if (!m_setter) return;
        const float e = Eased(fraction);
        // The ends are set exactly: a + (b - a) * 1 is not always b in floating point.
        if (e == 1.0f) {
            m_setter(m_end);
        } else if (e == 0.0f) {
            m_setter(m_start);
        } else {
            m_setter(LerpValue(m_start, m_end, e));
        }
    }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_start{};
    T m_end;
};

}  // namespace engine::tween
