#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace colorwood {

// A smooth curve through a line's points: one cubic Bezier segment between each two
// neighbours, its control points along the direction through the neighbours, scaled by
// tangentScale. Pure code.
class BezierPath {
public:
    // The control points: 3 x (points - 1) + 1 of them (none for fewer than 2 points). Equal
    // neighbours give a flat tangent rather than NaN.
    static std::vector<engine::core::Vector3> ControlPoints(
        const std::vector<engine::core::Vector3>& points, float tangentScale);
    // The points to draw: each segment's ends plus the points its halving finds where the curve
    // bends, stopping at intervals shorter than 0.1; segments after the first drop their first
    // point (the previous segment's last).
    static std::vector<engine::core::Vector3> DrawingPoints(
        const std::vector<engine::core::Vector3>& points, float tangentScale);
    // The cubic Bezier of p0..p3 at t in 0..1.
    static engine::core::Vector3 Point(const engine::core::Vector3* control, float t);
};

}  // namespace colorwood
