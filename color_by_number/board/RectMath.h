#pragma once

#include "color_by_number/Shape.h"
#include "platform/core/Math.h"

namespace colorwood::bynumber {

// The geometry tests of a tap on the board. Points are picture pixels (or a shape's own
// vertex space); every test is inclusive, so a point on an edge or a corner is inside.
class RectMath {
public:
    // True when p lies in the triangle abc or on one of its edges. A point outside the
    // triangle's box is refused first; a degenerate triangle holds only its segment.
    static bool TriangleContainsPoint(engine::core::Vector2 p, engine::core::Vector2 a,
                                      engine::core::Vector2 b, engine::core::Vector2 c);
    // minX <= p.x <= maxX and minY <= p.y <= maxY.
    static bool RectangleContainsPoint(engine::core::Vector2 p, float minX, float minY, float maxX,
                                       float maxY);
    // 0 inside the inclusive bounds; beside an edge the distance along one axis; beyond a
    // corner the straight distance to that corner. Picture pixels.
    static float DistancePointToRectangle(engine::core::Vector2 p, const Shape::ShapeBounds& bounds);
};

}  // namespace colorwood::bynumber
