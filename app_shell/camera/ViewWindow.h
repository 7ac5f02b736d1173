#pragma once

#include "platform/core/Math.h"

namespace colorwood {

// The part of a picture a zoomed view shows where the picture lies at rest. The view maps a
// point s of that rectangle (the view's units, as the unzoomed screen shows them) to the world
// point centre + scale × s (scale = present half-height ÷ unzoomed half-height). What is shown
// is resampled from the full picture through uv, never from a scaled copy.
struct ViewWindow {
    engine::core::Rect shown;  // where on screen (rest units) the picture is visible
    engine::core::Rect uv;     // the part of the picture shown there, in texture coordinates
    bool visible = false;      // false when no part of the picture is in view

    // picture: the picture's rectangle at rest. A scale that is not positive or not finite
    // shows the picture at rest.
    static ViewWindow Of(engine::core::Rect picture, engine::core::Vector2 centre, float scale);
};

}  // namespace colorwood
