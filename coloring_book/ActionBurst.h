#pragma once

#include "platform/core/Math.h"

namespace engine::core {
class GameObject;
}

namespace colorwood {

// The coloring book's little burst of stars after a fill, a brush or pattern stroke and a
// sticker: the canvas's particle burst template `Effect`. It is drawn over the picture and the
// tool bars (above the scene's main canvas, below the coin panel and the loading overlay), in
// screen pixels, so its settings are canvas units and the template scale is the canvas's
// scale factor. It does not play until the canvas gives it its color.
class ActionBurst {
public:
    // Draw order of the bursts among the screen's canvases (the main canvas is 0).
    static constexpr int kSortingOrder = 1;
    // Stars of one burst in the action's color, and white twinkles among them.
    static constexpr int kCount = 28;
    static constexpr int kTwinkles = 14;

    // A new burst at screen position at (pixels), scaled to templateScale screen pixels per
    // canvas unit. Its own stars (the particle system on the returned object) wait for their
    // color and Play; the twinkles of its child play at once.
    static engine::core::GameObject* Make(engine::core::Vector3 at, float templateScale);
};

}  // namespace colorwood
