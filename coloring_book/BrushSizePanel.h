#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::core {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace colorwood {

class DrawManager;

// The brush-size panel of the coloring book's tool bar (the canvas's `BrushSizePanel`): three
// round toggles in one toggle group, "BrushSize25", "BrushSize40" and "BrushSize70", its first
// three children in the order of DrawManager::BrushSizes. Each face shows a dot as wide as the
// stamp it gives on the page (one picture pixel is one canvas unit); the current size is
// checked. A toggle switched on calls the canvas's SetBrushSize with its index.
class BrushSizePanel {
public:
    // Side of one toggle and the gap between two, canvas units.
    static constexpr float kToggleSize = 130.0f;
    static constexpr float kGap = 14.0f;

    // The panel under parent, anchored at the bottom centre, its centre at position; the
    // toggle of canvas->_OldBrushSize starts checked.
    static engine::ui::RectTransform* Make(engine::core::GameObject* parent, engine::core::Vector2 position,
                                           DrawManager* canvas);
};

}  // namespace colorwood
