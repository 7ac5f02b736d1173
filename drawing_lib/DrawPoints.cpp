/*
 * Turns control points into a dense curve and, separately, walks a polyline to place points at
 * even spacing. CreateCurve samples BezierPathCalculation at steps sized by the distance between a
 * segment's middle points. CreateDottedPoint calls Step2Points repeatedly, and the two distances
 * it passes by reference carry the length walked since the last stamp across corners.
 */
#include "drawing_lib/DrawPoints.h"

#include <cmath>

namespace TelvaDrawing {

Vector3 DrawPoints::BezierPathCalculation(Vector3 _p0, Vector3 _p1, Vector3 _p2, Vector3 _p3,
                                          float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The four weights add up to 2 for any t, which the 0.5 below cancels. At t = 0 they are 0, 2,
    // 0, 0, giving _p1; at t = 0.5 they are -0.125, 1.125, 1.125, -0.125.
    const float w0 = -t3 + 2.0f * t2 - t;
    const float w1 = 3.0f * t3 - 5.0f * t2 + 2.0f;
    const float w2 = -3.0f * t3 + 4.0f * t2 + t;
    const float w3 = t3 - t2;
    return {0.5f * (w0 * _p0.x + w1 * _p1.x + w2 * _p2.x + w3 * _p3.x),
            0.5f * (w0 * _p0.y + w1 * _p1.y + w2 * _p2.y + w3 * _p3.y), 0.0f};
}

std::vector<Vector3> DrawPoints::CreateCurve(std::span<const Vector3> controlPoints) {
    std::vector<Vector3> curve;
    const std::size_t n = controlPoints.size();
    // This guard also keeps the unsigned n - 3 below from wrapping around.
    if (n < 4) {
        return curve;
    }
    // With 7 points the segments start at 0 and 3; with 6 only the one at 0 runs, since a segment
    // needs all four of its points.
    for (std::size_t i = 0; i < n - 3; i += 3) {
        const Vector3 p0 = controlPoints[i];
        const Vector3 p1 = controlPoints[i + 1];
        const Vector3 p2 = controlPoints[i + 2];
        const Vector3 p3 = controlPoints[i + 3];
        if (i == 0) {
            curve.push_back(BezierPathCalculation(p0, p1, p2, p3, 0.0f));
        }
        const float dx = p2.x - p1.x;
        const float dy = p2.y - p1.y;
        // Middle points 10 apart give a step of 1/30, so about 29 points follow. At a third of a
        // unit or less the step reaches 1 and the segment adds none.
        const float step = 1.0f / (3.0f * std::sqrt(dx * dx + dy * dy));
        // Coinciding middle points give an infinite step. A zero or NaN step (a point at
        // infinity or NaN) would never reach t = 1, so it adds nothing either.
        if (!(step < 1.0f && step > 0.0f)) {
            continue;
        }
        // t is k·step rather than a running sum, so long segments do not drift.
        for (int k = 1; k <= kMaxSegmentPoints; ++k) {
            const float t = static_cast<float>(k) * step;
            if (!(t < 1.0f)) {
                break;
            }
            curve.push_back(BezierPathCalculation(p0, p1, p2, p3, t));
        }
    }
    return curve;
}

bool DrawPoints::Step2Points(Vector3 start, Vector3 next, float space, float& distance,
                             float& remainingDistance, Vector3& point) {
    const float dx = next.x - start.x;
    const float dy = next.y - start.y;
    const float dz = next.z - start.z;
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    Vector3 dir;
    // A zero length would divide 0 by 0 and put NaN into the point.
    if (len > 0.0f) {
        dir = {dx / len, dy / len, dz / len};
    }
    distance += len;
    if (distance > space) {
        // remainingDistance is what earlier segments already used of this gap. With space 10 and
        // segments of 6 and 8, the first call carries 6 over, and the second reaches 14 and stamps
        // 4 into its segment.
        const float along = space - remainingDistance;
        point = {start.x + dir.x * along, start.y + dir.y * along, start.z + dir.z * along};
        distance = 0.0f;
        remainingDistance = 0.0f;
        return true;
    }
    point = {};
    remainingDistance = distance;
    return false;
}

std::vector<Vector3> DrawPoints::CreateDottedPoint(std::span<const Vector3> points,
                                                   Vector3 FirstPoint, float space) {
    std::vector<Vector3> result;
    if (points.size() < 2) {
        return result;
    }
    result.push_back(FirstPoint);
    Vector3 start = FirstPoint;
    Vector3 next = points[1];
    std::size_t i = 1;
    float distance = 0.0f;
    float remainingDistance = 0.0f;
    for (int step = 0; step < kMaxSteps; ++step) {
        Vector3 point;
        if (Step2Points(start, next, space, distance, remainingDistance, point)) {
            result.push_back(point);
            // next stays the same, so a long segment is stamped repeatedly: 35 units at space 10
            // give stamps at 0, 10, 20 and 30.
            start = point;
        } else {
            ++i;
            // The end of the polyline gets no stamp of its own; a leftover no longer than space is
            // dropped.
            if (i == points.size()) {
                return result;
            }
            start = next;
            next = points[i];
        }
    }
    // The walk did not reach the end of the polyline within its bound.
    return {};
}

}  // namespace TelvaDrawing
