/*
 * Maps picture pixels to a rectangle's local coordinates with one scale and offset per axis, and
 * back again. With 100 pixels across 200 units and pivot 0.5, the scale is 2 and the offset -100:
 * pixel 25 lands at -50, and local 51 returns as 75.5, cut to 75.
 */
#include "color_by_number/board/BoardMapping.h"

#include <algorithm>
#include <cmath>

namespace colorwood::bynumber {

using engine::core::Vector2;

BoardMapping::BoardMapping(const ShapesData& level, Vector2 size, Vector2 pivot)
    : m_width(std::max(1, level.imageWidth)),
      m_height(std::max(1, level.imageHeight)),
      m_scaleX(size.x / float(m_width)),
      m_scaleY(size.y / float(m_height)),
      m_offset{-pivot.x * size.x, -pivot.y * size.y} {}

Vector2 BoardMapping::ToLocal(float px, float py) const {
    return {px * m_scaleX + m_offset.x, py * m_scaleY + m_offset.y};
}

Vector2 BoardMapping::VertexToLocal(const Shape& shape, Vector2 vertex) const {
    return ToLocal(vertex.x + float(shape.bounds.minX), vertex.y + float(shape.bounds.minY));
}

Vector2 BoardMapping::NumberToLocal(const Shape& shape) const {
    return ToLocal(float(shape.numberX), float(shape.numberY));
}

namespace {

// Truncates toward zero and clamps into 0..limit; NaN and a zero-sized rectangle read as 0.
int ClampedPixel(double value, int limit) {
    if (!(value > 0.0)) return 0;
    // Tested before the cast, which is undefined for values beyond int. The limit itself can be
    // returned, one past the last pixel.
    if (value >= double(limit)) return limit;
    return int(value);
}

}  // namespace

void BoardMapping::ToPicture(Vector2 local, int& x, int& y) const {
    const double px = m_scaleX != 0.0f ? (double(local.x) - m_offset.x) / m_scaleX : 0.0;
    const double py = m_scaleY != 0.0f ? (double(local.y) - m_offset.y) / m_scaleY : 0.0;
    x = ClampedPixel(px, m_width);
    y = ClampedPixel(py, m_height);
}

}  // namespace colorwood::bynumber
