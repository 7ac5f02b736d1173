#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::core {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

namespace colorwood {

// Scales an object with the ratio of two rectangles' heights, every frame: ScaleObject gets
// the uniform scale ResizeRect height ÷ SourceRect height, at most 1, so a picture made for
// SourceRect fits ResizeRect. A source without height (or a ratio that is not a number) leaves
// the scale as it is.
class ScaleRuntime : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::RectTransform> SourceRect;
    engine::core::Ref<engine::ui::RectTransform> ResizeRect;
    engine::core::Ref<engine::core::Transform> ScaleObject;

    // The scale for the two heights, or a negative value when there is none.
    static float ScaleFor(float sourceHeight, float resizeHeight);

protected:
    void Update() override;
};

}  // namespace colorwood
