#pragma once

#include "glow/Painter.h"
#include "platform/core/Component.h"

namespace colorwood::glow {

// One tool button of the painter (glow, eraser, sticker, bucket, brush). The selected one
// stands 13 units above its resting place.
class SelectTools : public engine::core::Component {
public:
    Painter::Mode mode = Painter::Mode::GlowDraw;
    float OY = 0.0f;  // the resting anchored y
    bool Selected = false;

    // The tap: plays the click and selects the tool.
    void OnPointerClick();
    // Selects this tool: the strip shows what the tool uses and the painter takes its mode.
    void Sel();
    // Back to the resting place, not selected.
    void Deselect();

protected:
    void Awake() override;

private:
    void MoveTo(float y, bool bounce);
};

}  // namespace colorwood::glow
