#pragma once

#include "platform/core/Math.h"

namespace engine::render {

// A 4x4 transform acting on column vectors (p' = M * p), stored row by row. World matrices of
// the draw list and the projections of orthographic cameras are affine, so only the affine
// helpers are offered; the last row stays (0, 0, 0, 1).
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static constexpr Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(core::Vector3 t);
    static Matrix4x4 Scale(core::Vector3 s);
    // Rotation about the view axis (z), counter-clockwise in degrees. Multiples of 90 degrees
    // are exact, so axis-aligned quads stay pixel-exact on every machine.
    static Matrix4x4 RotateZ(float degrees);
    // Translate(t) * RotateZ(degrees) * Scale(s): scale first, then rotate, then move.
    static Matrix4x4 TRS(core::Vector3 t, float degreesZ, core::Vector3 s);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4&) const = default;

    // Transforms a point (w = 1).
    core::Vector3 MultiplyPoint(core::Vector3 p) const;
    // Transforms a direction (w = 0): no translation.
    core::Vector3 MultiplyVector(core::Vector3 v) const;
    // The inverse of an affine matrix; the identity when the matrix cannot be inverted
    // (a zero scale), so a degenerate transform never produces NaN coordinates.
    Matrix4x4 InverseAffine() const;
};

}  // namespace engine::render
