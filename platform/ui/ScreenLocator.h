#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace engine::core {
class GameObject;
}

namespace engine::ui {

// Finds where user-interface objects are on the screen, for the headless script's "tap NAME".
class ScreenLocator {
public:
    // The screen point (pixels, bottom-left origin) of the centre of object's rectangle, seen
    // through its canvas; empty for null, an inactive object, one without a RectTransform or
    // one on no canvas. Layouts are brought up to date first.
    static std::optional<core::Vector2> ScreenCentreOf(core::GameObject* object);
};

}  // namespace engine::ui
