#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::fx {
class LineRenderer;
}

namespace colorwood {

// One line of the fireworks drawing: the points the finger laid down, shown by the line
// renderer on the same object; when the finger lifts it burns from its first point to its last
// with a spark at its head, and its last two points burst into fireworks (LineDraw makes the
// spark and the bursts).
class Line2 : public engine::core::Component {
public:
    engine::core::Ref<engine::fx::LineRenderer> lineRenderer;
    std::vector<engine::core::Vector3> points;
    std::vector<engine::core::Vector3> bezierDrawingPoints;
    float m_Scale = 0.3f;
    engine::core::Ref<engine::core::GameObject> spark;
    // Whether UpdateLine was called yet (the first call lays two equal points).
    bool started = false;

    // Points closer than this to the last one (in x and y, world units) are dropped.
    static constexpr float kMinDistance = 0.1f;

    void UpdateLine(engine::core::Vector3 point, bool addPoint, bool useBezier, float Scale);
    void SetPoint(engine::core::Vector3 point, bool addPoint, bool useBezier);
    void BezierInterpolate();
    // Destroys the line's object when it has no points.
    void Check();
    // The burn: one point a step of _time seconds, a burst of _color (or white) at each of the
    // last two points. Runs as this line's routine.
    engine::core::Routine StarFireWorks(float _time, engine::core::Color _color);
    void FireWorksSetting(float _time, engine::core::Color _color);
    bool IsBurning() const { return m_burning; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(const std::vector<engine::core::Vector3>& shown);
    bool m_burning = false;
};

}  // namespace colorwood
