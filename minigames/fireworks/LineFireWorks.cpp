/*
 * Turns pointer input into glow lines and lines into bursts. A press that is not over the
 * interface makes a line from lineTemplate, each further frame feeds the pointer's world position
 * to activeLine, and the release hands that line its time, color and gradient and lets go of it.
 * m_lines holds the drawn lines, including the released ones that still exist, so that their
 * number can be capped. Burst stands apart from this path and is called with a point and a color.
 */
#include "minigames/fireworks/LineFireWorks.h"

#include <algorithm>
#include <string>

#include "minigames/fireworks/ColorHsv.h"
#include "minigames/fireworks/Line.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Vector3;
using engine::input::Input;

Ref<LineFireWorks> LineFireWorks::instance;

void LineFireWorks::Awake() {
    instance = Ref<LineFireWorks>(this);
    if (auto found = GameObject::Find("EventSystem")) {
        eventSystem = Ref<engine::ui::EventSystem>(found->GetComponent<engine::ui::EventSystem>());
    }
    if (!eventSystem)
        Log::Error("LineFireWorks: the scene has no EventSystem; the UI will have problems");
}

void LineFireWorks::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

int LineFireWorks::LiveLines() {
    // Destroyed lines and those waiting to be destroyed leave the list first, so the count covers
    // live lines only and the front entry is the oldest of them.
    std::erase_if(m_lines, [](const Ref<Line>& line) { return !line || line->IsDestroyPending(); });
    return static_cast<int>(m_lines.size());
}

void LineFireWorks::Update() {
    if (Input::GetMouseButtonDown(0)) {
        const bool overUi = eventSystem && (eventSystem->IsPointerOverGameObject() ||
                                            eventSystem->currentSelectedGameObject() != nullptr);
        // Clearing activeLine makes the whole drag draw nothing, not just its first frame.
        if (overUi || !lineTemplate) {
            activeLine = nullptr;
            return;
        }
        // The limit is at least 1, so a maxLines of 0 or less still allows one line and the list
        // is not empty when front is read. With 12 lines live and maxLines 12, the oldest goes and
        // the new one is the twelfth.
        while (LiveLines() >= std::max(1, maxLines)) {
            engine::core::Object::Destroy(m_lines.front()->gameObject());
            m_lines.erase(m_lines.begin());
        }
        ++CountOrder;
        GameObject* object = lineTemplate(gameObject(), {});
        if (object == nullptr) return;
        object->SetName("Glow line " + std::to_string(CountOrder));
        object->SetLayer(8);
        activeLine = Ref<Line>(object->GetComponent<Line>());
        if (m_RandomColor) {
            m_Color = ColorHsv(engine::core::Random::Range(0.0f, 360.0f), 1.0f,
                               engine::core::Random::Range(0.5f, 1.0f));
        }
        if (activeLine && activeLine->lineRenderer) {
            engine::fx::LineRenderer* renderer = activeLine->lineRenderer.Get();
            if (useGradiantColor) {
                renderer->SetColorGradient(Gradient);
            } else {
                renderer->SetColors(m_Color, m_Color);
            }
            // CountOrder rises with each press that reaches the template, so a newer line gets a
            // higher sorting order than the older ones.
            renderer->sortingOrder = CountOrder;
            renderer->SetWidth(LineWith, LineWith);
            if (m_Material) renderer->material = m_Material;
        }
        if (activeLine) m_lines.push_back(activeLine);
    }
    if (Input::GetMouseButtonUp(0) && activeLine) {
        activeLine->FireWorksSetting(time, m_Color, Gradient);
        activeLine = nullptr;
    }
    if (activeLine) {
        engine::render::Camera* camera = engine::render::Camera::main();
        if (camera == nullptr) return;
        const Vector3 mouse = Input::mousePosition();
        Vector3 world = camera->ScreenToWorldPoint({mouse.x, mouse.y, 0.0f});
        world.z = 0.0f;
        activeLine->UpdateLine(world, true, useBezier, Scale);
    }
}

void LineFireWorks::Burst(Vector3 at, engine::core::Color color) {
    if (burstTemplates.empty()) return;
    // The upper bound of the draw is exclusive, so 4 templates give an index from 0 to 3.
    const Template& make = burstTemplates[static_cast<std::size_t>(
        engine::core::Random::Range(0, static_cast<int>(burstTemplates.size())))];
    GameObject* burst = make ? make(nullptr, at) : nullptr;
    if (burst == nullptr) return;
    // A burst without a particle system stays 3 seconds; otherwise the longest start lifetime of
    // its particles decides.
    float lifetime = 3.0f;
    if (auto* particles = burst->GetComponent<engine::fx::ParticleSystem>()) {
        particles->startColorMin = color;
        particles->startColorMax = color;
        particles->Play();
        lifetime = particles->startLifetime.max;
    }
    engine::core::Object::Destroy(burst, lifetime);
}

void LineFireWorks::BackScene(const std::string& NameScene) {
    engine::core::SceneManager::LoadScene(NameScene);
}

}  // namespace colorwood
