/*
 * Collects the points of one stroke, shows them, and burns them off one by one after the finger
 * lifts. LineDraw feeds UpdateLine during the stroke and then calls FireWorksSetting once. From
 * there the line runs by itself, calls back to LineDraw for its spark and its bursts, and destroys
 * its own object when the points run out.
 */
#include "minigames/fireworks/Line2.h"

#include <cmath>

#include "minigames/fireworks/BezierPath.h"
#include "minigames/fireworks/LineDraw.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector3;

void Line2::Awake() {
    lineRenderer =
        Ref<engine::fx::LineRenderer>(gameObject()->GetComponent<engine::fx::LineRenderer>());
}

void Line2::OnDestroy() {
    if (spark) engine::core::Object::Destroy(spark.Get());
    // Removing just this component takes the object with it. The check skips an object that is
    // already being destroyed.
    if (GameObject* object = gameObject(); object != nullptr && !object->IsDestroyPending())
        engine::core::Object::Destroy(object);
}

void Line2::Show(const std::vector<Vector3>& shown) {
    if (lineRenderer) lineRenderer->SetPositions(shown);
}

void Line2::UpdateLine(Vector3 point, bool addPoint, bool useBezier, float Scale) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;  // never a NaN point
    if (!started) {
        started = true;
        points.clear();
        SetPoint(point, addPoint, useBezier);
        SetPoint(point, addPoint, useBezier);
        return;
    }
    // The distance is taken to the last point kept, so small moves add up. A step of 0.05 in both
    // x and y is about 0.07 and is dropped, but a second one like it passes.
    const Vector3 last = points.empty() ? point : points.back();
    const float dx = point.x - last.x;
    const float dy = point.y - last.y;
    if (std::sqrt(dx * dx + dy * dy) > kMinDistance) {
        m_Scale = Scale;
        SetPoint(point, addPoint, useBezier);
    }
}

void Line2::SetPoint(Vector3 point, bool addPoint, bool useBezier) {
    if (addPoint) points.push_back(point);
    if (useBezier) BezierInterpolate();
    Show(points);
}

void Line2::BezierInterpolate() {
    bezierDrawingPoints = BezierPath::DrawingPoints(points, m_Scale);
    if (lineRenderer) Show(bezierDrawingPoints);
}

void Line2::Check() {
    if (points.empty()) engine::core::Object::Destroy(gameObject());
}

void Line2::FireWorksSetting(float _time, engine::core::Color _color) {
    StartCoroutine(StarFireWorks(_time, _color));
}

engine::core::Routine Line2::StarFireWorks(float _time, engine::core::Color _color) {
    if (points.empty()) co_return;
    // Not cleared again, as the burn ends with the line's destruction.
    m_burning = true;
    LineDraw* draw = LineDraw::instance.Get();
    // Without a LineDraw or a spark template the line still burns, with no spark at its head.
    if (draw != nullptr && draw->sparkTemplate) {
        if (GameObject* made = draw->sparkTemplate(gameObject(), points.front()))
            spark = Ref<GameObject>(made);
    }
    while (true) {
        if (points.empty()) {
            if (spark) engine::core::Object::Destroy(spark.Get());
            engine::core::Object::Destroy(gameObject());
            co_return;
        }
        if (spark) spark->transform()->SetPosition(points.front());
        Show(points);
        // A line of 5 points bursts after 3 and again after 4 waits, and is destroyed after 5. A
        // line that holds just the two equal starting points bursts twice on one spot.
        if (points.size() <= 2 && LineDraw::instance)
            LineDraw::instance->Burst(points.front(), _color);
        co_await engine::core::WaitForSeconds(static_cast<double>(_time));
        points.erase(points.begin());
    }
}

}  // namespace colorwood
