/*
 * Turns two rectangle heights into a uniform scale and applies it to an object on each Update.
 */
#include "coloring_book/ScaleRuntime.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

float ScaleRuntime::ScaleFor(float sourceHeight, float resizeHeight) {
    // Negating the comparison also turns away a NaN height, which a plain <= 0 test would let
    // through.
    if (!(sourceHeight > 0.0f) || !std::isfinite(sourceHeight) || !std::isfinite(resizeHeight)) return -1.0f;
    // Heights 800 and 600 give 0.75; 800 and 1000 stop at 1.
    return std::clamp(resizeHeight / sourceHeight, 0.0f, 1.0f);
}

void ScaleRuntime::Update() {
    if (!SourceRect || !ResizeRect || !ScaleObject) return;
    const float s = ScaleFor(SourceRect->rect().height, ResizeRect->rect().height);
    if (s < 0.0f) return;
    ScaleObject->SetLocalScale({s, s, 1.0f});
}

}  // namespace colorwood
