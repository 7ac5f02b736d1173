/*
 * Keys are put in order once, at construction, so Evaluate can walk them from the front and blend
 * the pair around t.
 */
#include "platform/fx/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine::fx {

Gradient::Gradient(std::vector<Key> keys) : m_keys(std::move(keys)) {
    for (Key& k : m_keys) k.time = std::isnan(k.time) ? 0.0f : core::Mathf::Clamp01(k.time);
    // The stable sort keeps keys of equal time in the order given, which makes a hard step: the
    // earlier color at that time, the later one just after it.
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

Gradient Gradient::TwoColors(core::Color from, core::Color to) {
    return Gradient({{0.0f, from}, {1.0f, to}});
}

core::Color Gradient::Evaluate(float t) const {
    if (m_keys.empty()) return core::Color::White();
    t = std::isnan(t) ? 0.0f : core::Mathf::Clamp01(t);
    if (t <= m_keys.front().time) return m_keys.front().color;
    for (std::size_t i = 1; i < m_keys.size(); ++i) {
        const Key& b = m_keys[i];
        if (t > b.time) continue;
        const Key& a = m_keys[i - 1];
        const float span = b.time - a.time;
        // With keys at 0 and 0.5, t = 0.25 gives 0.25 / 0.5, an even blend.
        return span <= 0.0f ? b.color : core::Color::Lerp(a.color, b.color, (t - a.time) / span);
    }
    return m_keys.back().color;
}

}  // namespace engine::fx
