#pragma once

#include <cmath>

#include "platform/render/SpanVectors.h"

// The round brush's coverage as the paint shader draws a stamp (PaintShader::SoftRim): full
// strength out to 0.8 of the half-side from the centre, a smooth step down to 0 at the
// half-side. Distances are squared and in half-sides, as the stamp paths work them out.
namespace colorwood::brush_rim {

// The squared distances where the rim starts and ends: sqrt(d2) <= 0.8 exactly when
// d2 <= kInner, and sqrt(d2) < 1 exactly when d2 < kOuter, found on the floats themselves so
// that no pixel is put on the wrong side.
inline float LargestWithRootAtMost(float limit) {
    float d = limit * limit;
    while (std::sqrt(d) > limit) d = std::nextafter(d, 0.0f);
    while (std::sqrt(std::nextafter(d, 2.0f)) <= limit) d = std::nextafter(d, 2.0f);
    return d;
}
inline const float kInner = LargestWithRootAtMost(0.8f);
inline const float kOuter = std::nextafter(LargestWithRootAtMost(std::nextafter(1.0f, 0.0f)), 2.0f);

// The squared distance, in half-sides along one axis, from the centre of the stamp whose square
// starts at `corner` and has side `size` to the centre of pixel `p` on that axis.
inline float AxisDistance2(int p, float corner, float size) {
    const float u = (static_cast<float>(p) + 0.5f - corner) / size * 2.0f - 1.0f;
    return u * u;
}

// The coverage at squared distance d2: 1 at full strength, the smooth step on the rim, 0
// outside the circle.
inline float Coverage(float d2) {
    const float t = (std::sqrt(d2) - 0.8f) / 0.2f;
    const float rim = 1.0f - t * t * (3.0f - 2.0f * t);
    return d2 <= kInner ? 1.0f : d2 < kOuter ? rim : 0.0f;
}

// Coverage rounded to a byte as the shader rounds a value known to lie in 0..1.
inline int Alpha(float coverage) { return static_cast<int>(coverage * 255.0f + 0.5f); }

// Alpha(Coverage(d2)) for four squared distances at once (0..255 in each lane), with the same
// float operations in the same order.
inline engine::render::span::I32x4 FourAlphas(engine::render::span::F32x4 d2) {
    using engine::render::span::F32x4;
    using engine::render::span::I32x4;
    const F32x4 t = (engine::render::span::Sqrt(d2) - 0.8f) / 0.2f;
    const F32x4 coverage = 1.0f - t * t * (3.0f - 2.0f * t);
    const I32x4 rim = __builtin_convertvector(coverage * 255.0f + 0.5f, I32x4);
    const I32x4 full = I32x4{} + 255;
    const I32x4 none{};
    return d2 <= kInner ? full : d2 < kOuter ? rim : none;
}

}  // namespace colorwood::brush_rim
