#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/fx/Gradient.h"

namespace engine::render {
class Material;
}
namespace engine::ui {
class EventSystem;
}

namespace colorwood {

class Line;

// The simpler drawing controller: glow lines that follow the finger in world space (smoothed as
// Bezier curves with useBezier), each burning into one burst when released. A press over the
// interface draws nothing. A scene uses this or LineDraw, not both.
class LineFireWorks : public engine::core::Component {
public:
    using Template = std::function<engine::core::GameObject*(engine::core::GameObject* parent,
                                                             engine::core::Vector3 at)>;

    static engine::core::Ref<LineFireWorks> instance;

    Template lineTemplate;
    Template sparkTemplate;
    std::vector<Template> burstTemplates;
    engine::core::Ref<Line> activeLine;
    engine::core::Color m_Color{0, 0, 1, 1};
    engine::fx::Gradient Gradient;
    bool useGradiantColor = false;
    bool m_RandomColor = false;
    float time = 0.03f;
    float LineWith = 0.1f;
    int CountOrder = 0;
    bool useBezier = true;
    float Scale = 0.3f;
    std::shared_ptr<engine::render::Material> m_Material;
    engine::core::Ref<engine::ui::EventSystem> eventSystem;
    int maxLines = 12;

    // One burst of the templates at a world point, destroyed after its particles' lifetime.
    void Burst(engine::core::Vector3 at, engine::core::Color color);
    // Loads the named scene directly.
    void BackScene(const std::string& NameScene);
    int LiveLines();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<engine::core::Ref<Line>> m_lines;
};

}  // namespace colorwood
