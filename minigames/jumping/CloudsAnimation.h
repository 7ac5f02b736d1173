#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace engine::ui {
class RectTransform;
}

namespace colorwood {

// Two clouds drifting across the jumping game's sky, each its own way, for ever.
class CloudsAnimation : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::RectTransform> MainVanvas;
    engine::core::Ref<engine::ui::RectTransform> Cloud1, Cloud2;
    engine::core::Vector2 StarCloud1, StarCloud2;
    float xMax = 0.0f, xMin = 0.0f;
    engine::tween::Ease curve = engine::tween::Ease::InOutQuad;
    float width = 200.0f;

    // Puts both clouds back at their start and sends them off, over 30 to 49 whole seconds.
    void StartAnimation();

protected:
    void Awake() override;
};

}  // namespace colorwood
