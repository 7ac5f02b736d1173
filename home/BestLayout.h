#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace colorwood {

// Scales a panel with the screen: at its start its uniform scale becomes its own width divided
// by Baseheight (canvas units), so a panel authored for that width fills any screen's width.
class BestLayout : public engine::core::Component {
public:
    // The width (canvas units) the panel was laid out for; a value <= 0 leaves the scale alone.
    float Baseheight = 1080.0f;
    engine::core::Ref<engine::ui::RectTransform> myRect;

protected:
    void Start() override;
};

}  // namespace colorwood
