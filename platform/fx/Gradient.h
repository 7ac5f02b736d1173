#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace engine::fx {

// A color that changes along 0..1 (a particle's life, a line's length): keys of a time and a
// color, blended linearly between neighbours and held flat before the first and after the
// last. No keys reads as opaque white. Copyable value type.
class Gradient {
public:
    struct Key {
        float time = 0.0f;  // 0..1
        core::Color color;
    };

    Gradient() = default;
    // Keys in any order; times are clamped to 0..1 and sorted.
    explicit Gradient(std::vector<Key> keys);
    // From `from` at 0 to `to` at 1.
    static Gradient TwoColors(core::Color from, core::Color to);

    // The color at t (clamped to 0..1; NaN reads as 0).
    core::Color Evaluate(float t) const;
    const std::vector<Key>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }

private:
    std::vector<Key> m_keys;
};

}  // namespace engine::fx
