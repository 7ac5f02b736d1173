#include "color_by_number/board/RectMath.h"

#include <algorithm>
#include <cmath>

namespace colorwood::bynumber {

using engine::core::Vector2;

namespace {

// Twice the signed area of the triangle (p, q, r): which side of the line r->q p lies on.
// Computed in double so the sign stays exact for the integer-valued points of a level.
double Side(Vector2 p, Vector2 q, Vector2 r) {
    return (double(p.x) - r.x) * (double(q.y) - r.y) - (double(q.x) - r.x) * (double(p.y) - r.y);
}

}  // namespace

bool RectMath::TriangleContainsPoint(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float minX = std::min({a.x, b.x, c.x});
    const float maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y});
    const float maxY = std::max({a.y, b.y, c.y});
    if (!RectangleContainsPoint(p, minX, minY, maxX, maxY)) return false;
    const double d1 = Side(p, a, b);
    const double d2 = Side(p, b, c);
    const double d3 = Side(p, c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool RectMath::RectangleContainsPoint(Vector2 p, float minX, float minY, float maxX, float maxY) {
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

float RectMath::DistancePointToRectangle(Vector2 p, const Shape::ShapeBounds& bounds) {
    // In double: hostile bounds near the i32 limits must not overflow the subtraction.
    const double dx = std::max({double(bounds.minX) - p.x, 0.0, double(p.x) - bounds.maxX});
    const double dy = std::max({double(bounds.minY) - p.y, 0.0, double(p.y) - bounds.maxY});
    if (dx == 0.0) return float(dy);
    if (dy == 0.0) return float(dx);
    return float(std::sqrt(dx * dx + dy * dy));
}

}  // namespace colorwood::bynumber
