#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/fx/Gradient.h"

namespace engine::fx {
class LineRenderer;
}

namespace colorwood {

// A glow line of LineFireWorks: like Line2, but optionally smoothed as a Bezier curve while
// drawn; it burns along the smoothed curve and bursts once, when one drawing point is left.
class Line : public engine::core::Component {
public:
    engine::core::Ref<engine::fx::LineRenderer> lineRenderer;
    std::vector<engine::core::Vector3> points;
    std::vector<engine::core::Vector3> bezierDrawingPoints;
    float m_Scale = 0.3f;
    engine::core::Ref<engine::core::GameObject> spark;
    bool started = false;

    static constexpr float kMinDistance = 0.1f;

    void UpdateLine(engine::core::Vector3 point, bool addPoint, bool useBezier, float Scale);
    void SetPoint(engine::core::Vector3 point, bool addPoint, bool useBezier);
    void BezierInterpolate();
    // The burn along bezierDrawingPoints (gradient is not used).
    engine::core::Routine StarFireWorks(float _time, engine::core::Color _color,
                                        engine::fx::Gradient gradient);
    void FireWorksSetting(float _time, engine::core::Color _color, engine::fx::Gradient gradient);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace colorwood
