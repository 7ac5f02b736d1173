/*
 * Grows a line from the points fed to UpdateLine and later burns it away from its first point.
 * With smoothing on, the laid points are turned into bezierDrawingPoints, and that list is what
 * StarFireWorks consumes, so a line that is to burn has to be drawn with useBezier. LineFireWorks
 * supplies the spark and the burst through its instance.
 */
#include "minigames/fireworks/Line.h"

#include <cmath>

#include "minigames/fireworks/BezierPath.h"
#include "minigames/fireworks/LineFireWorks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector3;

void Line::Awake() {
    // A renderer assigned beforehand is kept.
    if (!lineRenderer) {
        lineRenderer =
            Ref<engine::fx::LineRenderer>(gameObject()->GetComponent<engine::fx::LineRenderer>());
    }
}

void Line::OnDestroy() {
    if (spark) engine::core::Object::Destroy(spark.Get());
}

void Line::UpdateLine(Vector3 point, bool addPoint, bool useBezier, float Scale) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    if (!started) {
        started = true;
        points.clear();
        // Laid twice because BezierPath needs two points to give any curve. A single touch thus
        // yields two equal drawing points and can burn.
        SetPoint(point, addPoint, useBezier);
        SetPoint(point, addPoint, useBezier);
        return;
    }
    const Vector3 last = points.empty() ? point : points.back();
    const float dx = point.x - last.x;
    const float dy = point.y - last.y;
    if (std::sqrt(dx * dx + dy * dy) > kMinDistance) {
        m_Scale = Scale;
        SetPoint(point, addPoint, useBezier);
    }
}

void Line::SetPoint(Vector3 point, bool addPoint, bool useBezier) {
    if (addPoint) points.push_back(point);
    if (useBezier) {
        BezierInterpolate();
        return;
    }
    // Just the newest position is written; the earlier ones were set when they were added.
    if (lineRenderer) {
        lineRenderer->SetPositionCount(static_cast<int>(points.size()));
        if (!points.empty())
            lineRenderer->SetPosition(static_cast<int>(points.size()) - 1, points.back());
    }
}

void Line::BezierInterpolate() {
    // The whole curve is computed again, since a new point turns the former end into an inner
    // point with a different tangent.
    bezierDrawingPoints = BezierPath::DrawingPoints(points, m_Scale);
    if (lineRenderer) lineRenderer->SetPositions(bezierDrawingPoints);
}

void Line::FireWorksSetting(float _time, engine::core::Color _color,
                            engine::fx::Gradient gradient) {
    StartCoroutine(StarFireWorks(_time, _color, std::move(gradient)));
}

engine::core::Routine Line::StarFireWorks(float _time, engine::core::Color _color,
                                          engine::fx::Gradient) {
    if (bezierDrawingPoints.empty()) co_return;
    LineFireWorks* owner = LineFireWorks::instance.Get();
    if (owner != nullptr && owner->sparkTemplate) {
        if (GameObject* made = owner->sparkTemplate(gameObject(), bezierDrawingPoints.front()))
            spark = Ref<GameObject>(made);
    }
    // Each pass shows what is left, waits, then drops the front point. With 3 drawing points the
    // burst comes after two waits, and the object is destroyed after the third.
    while (true) {
        if (bezierDrawingPoints.empty()) {
            if (spark) engine::core::Object::Destroy(spark.Get());
            engine::core::Object::Destroy(gameObject());
            co_return;
        }
        if (spark) spark->transform()->SetPosition(bezierDrawingPoints.front());
        if (lineRenderer) lineRenderer->SetPositions(bezierDrawingPoints);
        // The instance is looked up on each pass because it may have gone during a wait.
        if (bezierDrawingPoints.size() == 1 && LineFireWorks::instance)
            LineFireWorks::instance->Burst(bezierDrawingPoints.front(), _color);
        co_await engine::core::WaitForSeconds(static_cast<double>(_time));
        bezierDrawingPoints.erase(bezierDrawingPoints.begin());
    }
}

}  // namespace colorwood
