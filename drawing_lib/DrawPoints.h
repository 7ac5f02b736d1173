#pragma once

#include <span>
#include <vector>

#include "drawing_lib/Types.h"

namespace TelvaDrawing {

// The stroke geometry of the brush: it turns the raw positions of a dragging finger into a
// smooth curve, and the curve into brush stamp positions an even distance apart. Stateless;
// all units are the canvas's pixels.
class DrawPoints {
public:
    DrawPoints() = delete;

    // Points on a smooth curve through `controlPoints`: one uniform Catmull-Rom segment per
    // group of four control points starting at indices 0, 3, 6, ..., about three points per
    // unit of length between each segment's two middle points. The first segment also yields
    // its start point (control point 1). Fewer than 4 control points give an empty list; a
    // segment with a non-finite middle point adds nothing after its start.
    static std::vector<Vector3> CreateCurve(std::span<const Vector3> controlPoints);

    // The point at parameter t (0..1) of the Catmull-Rom segment from `_p1` (t = 0) to `_p2`
    // (t = 1), on x and y; z is 0.
    static Vector3 BezierPathCalculation(Vector3 _p0, Vector3 _p1, Vector3 _p2, Vector3 _p3,
                                         float t);

    // Stamp positions `space` apart along the polyline FirstPoint -> points[1] -> ... -> last
    // (entry 0 is skipped: the canvas passes the previous stroke's last point as FirstPoint).
    // Starts with FirstPoint. The walk is bounded at 10000 steps; a polyline that needs more
    // (for example `space` 0) gives an empty list. Fewer than 2 points give an empty list.
    static std::vector<Vector3> CreateDottedPoint(std::span<const Vector3> points,
                                                  Vector3 FirstPoint, float space);

    // One step of the spacing walk from `start` towards `next`. Adds the start-next distance to
    // `distance`; when that passes `space`, sets `point` to the spot (space - remainingDistance)
    // from start towards next, resets both distances to 0 and returns true. Otherwise sets
    // `point` to (0, 0, 0), copies `distance` into `remainingDistance` and returns false.
    static bool Step2Points(Vector3 start, Vector3 next, float space, float& distance,
                            float& remainingDistance, Vector3& point);

    // The bound on the steps of one CreateDottedPoint walk.
    static constexpr int kMaxSteps = 10000;
    // The most points one curve segment adds after its start: a bound only middle points about
    // 350,000 units apart reach, far beyond any page, so that a wild coordinate cannot make
    // the list grow without end.
    static constexpr int kMaxSegmentPoints = 1 << 20;
};

}  // namespace TelvaDrawing
