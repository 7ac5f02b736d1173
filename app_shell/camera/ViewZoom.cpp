/*
 * Keeps a target view size that is changed by added amounts and approached by a fraction of the
 * remaining gap. An unusable range switches zooming off: Change then does nothing and ClampTarget
 * restores the initial size.
 */
#include "app_shell/camera/ViewZoom.h"

#include <algorithm>
#include <cmath>

namespace colorwood {

void ViewZoom::Setup(float rangeMin, float rangeMax, float current) {
    min = rangeMin;
    max = rangeMax;
    initial = target = std::isfinite(current) ? current : 0.0f;
}

bool ViewZoom::enabled() const {
    return std::isfinite(min) && std::isfinite(max) && min > 0.0f && max > min && initial > 0.0f;
}

void ViewZoom::Change(float delta) {
    if (!enabled() || !std::isfinite(delta)) return;
    // The target may leave the range here until ClampTarget is called.
    target += delta;
}

void ViewZoom::ClampTarget() {
    if (!enabled()) {
        target = initial;
        return;
    }
    target = std::isfinite(target) ? std::clamp(target, min, max) : initial;
}

// A speed of 10 and a frame of 0.016 s give 0.16. A stall of 0.5 s would give 5, and the clamp to
// 1 makes the view land on its target instead of overshooting.
float ViewZoom::Weight(float speed, float dt) {
    const float w = speed * dt;
    return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}

float ViewZoom::Ease(float size, float speed, float dt) const {
    if (!std::isfinite(size)) return target;
    return size + (target - size) * Weight(speed, dt);
}

}  // namespace colorwood
