#include "app_shell/kit/ClickEffect.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace colorwood {

engine::core::Ref<ClickEffect> ClickEffect::instance;

void ClickEffect::Awake() { instance = engine::core::Ref<ClickEffect>(this); }

void ClickEffect::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void ClickEffect::PlayAt(engine::core::Vector2 screenPosition, float seconds) {
    if (!instance || !instance->Make) return;
    // Scenes without a camera draw only overlay canvases: there the effect is placed in
    // screen pixels.
    engine::core::Vector3 at(screenPosition.x, screenPosition.y, 0.0f);
    if (auto* camera = engine::render::Camera::main()) {
        at = camera->ScreenToWorldPoint(at);
        at.z = 0.0f;
    }
    if (engine::core::GameObject* effect = instance->Make(at))
        engine::core::Object::Destroy(effect, seconds);
}

}  // namespace colorwood
