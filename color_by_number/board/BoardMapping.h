#pragma once

#include "color_by_number/ShapesData.h"
#include "platform/core/Math.h"

namespace colorwood::bynumber {

// How the board's picture pixels map onto a rectangle of the board (its layers, its tap
// target, the hint hand's parent): linearly, picture (0, 0) at the rectangle's bottom-left
// corner and (imageWidth, imageHeight) at its top-right, in local coordinates whose origin is
// the rectangle's pivot.
class BoardMapping {
public:
    // size: the rectangle's size; pivot: its pivot (0..1). The level's size must be > 0.
    BoardMapping(const ShapesData& level, engine::core::Vector2 size, engine::core::Vector2 pivot);

    // Picture point -> local position.
    engine::core::Vector2 ToLocal(float px, float py) const;
    // A shape's vertex -> local position (the vertex is relative to the shape's box).
    engine::core::Vector2 VertexToLocal(const Shape& shape, engine::core::Vector2 vertex) const;
    // Where the shape's number is centred, local.
    engine::core::Vector2 NumberToLocal(const Shape& shape) const;

    // A local point of the rectangle -> picture pixel, each coordinate truncated toward
    // zero and clamped into 0..imageWidth and 0..imageHeight (so also defined for points
    // far outside and for NaN, which reads as 0).
    void ToPicture(engine::core::Vector2 local, int& x, int& y) const;

    // Local units per picture pixel along x and y.
    float UnitsPerPixelX() const { return m_scaleX; }
    float UnitsPerPixelY() const { return m_scaleY; }

private:
    int m_width;
    int m_height;
    float m_scaleX;
    float m_scaleY;
    engine::core::Vector2 m_offset;  // local position of picture (0, 0)
};

}  // namespace colorwood::bynumber
