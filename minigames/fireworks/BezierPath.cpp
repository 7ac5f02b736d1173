/*
 * Turns a few points into a smooth polyline. DrawingPoints asks ControlPoints for one flat list in
 * which neighbouring segments share an end point, then walks it three entries at a time. For each
 * segment Subdivide adds the points between the two ends, in order along the curve. Nothing is
 * kept between calls.
 */
#include "minigames/fireworks/BezierPath.h"

#include <cmath>

namespace colorwood {

using engine::core::Vector3;

namespace {

Vector3 UnitOrZero(Vector3 v) {
    const float length = v.Magnitude();
    return length > 1e-6f ? v / length : Vector3{};
}

// A halving deeper than this stops (the curve is then finer than any screen shows).
constexpr int kMaxDepth = 12;

void Subdivide(const Vector3* control, float t0, float t1, const Vector3& a, const Vector3& b,
               int depth, std::vector<Vector3>& out) {
    if (Vector3::Dot(b - a, b - a) < 0.01f || depth >= kMaxDepth) return;
    const float mid = (t0 + t1) * 0.5f;
    const Vector3 m = BezierPath::Point(control, mid);
    // On a straight stretch the two directions are opposite and the dot product is -1; a right
    // angle gives 0. A middle point that falls on an end gives 0 too and counts as a bend.
    const float bend = Vector3::Dot(UnitOrZero(a - m), UnitOrZero(b - m));
    // Split where the curve bends (the two directions from the middle are not opposite), and
    // always at the segment's half-way parameter.
    if (bend > -0.99f || mid == 0.5f) {
        Subdivide(control, t0, mid, a, m, depth + 1, out);
        out.push_back(m);
        Subdivide(control, mid, t1, m, b, depth + 1, out);
    }
}

}  // namespace

Vector3 BezierPath::Point(const Vector3* c, float t) {
    const float u = 1.0f - t;
    return c[0] * (u * u * u) + c[1] * (3.0f * u * u * t) + c[2] * (3.0f * u * t * t) +
           c[3] * (t * t * t);
}

std::vector<Vector3> BezierPath::ControlPoints(const std::vector<Vector3>& p, float s) {
    std::vector<Vector3> control;
    const std::size_t n = p.size();
    if (n < 2) return control;
    control.reserve(3 * (n - 1) + 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0) {
            control.push_back(p[0]);
            control.push_back(p[0] + (p[1] - p[0]) * s);
        } else if (i == n - 1) {
            control.push_back(p[i] - (p[i] - p[i - 1]) * s);
            control.push_back(p[i]);
        } else {
            // Both handles lie on this one direction, so the curve passes the point without a
            // corner. Each is as long as its own segment times s: 2 units at 0.3 gives 0.6.
            const Vector3 t = UnitOrZero(p[i + 1] - p[i - 1]);
            control.push_back(p[i] - t * (s * (p[i] - p[i - 1]).Magnitude()));
            control.push_back(p[i]);
            control.push_back(p[i] + t * (s * (p[i + 1] - p[i]).Magnitude()));
        }
    }
    return control;
}

std::vector<Vector3> BezierPath::DrawingPoints(const std::vector<Vector3>& points, float s) {
    std::vector<Vector3> out;
    const std::vector<Vector3> control = ControlPoints(points, s);
    if (control.size() < 4) return out;
    // Four points give 10 control points, hence (10 - 1) / 3 = 3 segments.
    const std::size_t segments = (control.size() - 1) / 3;
    for (std::size_t k = 0; k < segments; ++k) {
        const Vector3* c = &control[3 * k];
        if (k == 0) out.push_back(c[0]);
        Subdivide(c, 0.0f, 1.0f, c[0], c[3], 0, out);
        out.push_back(c[3]);
    }
    return out;
}

}  // namespace colorwood
