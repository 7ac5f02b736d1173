/*
 * Maps the resting rectangle into the world, cuts it to the picture and expresses what remains
 * twice: as fractions of the picture and, through the inverse mapping, as a place on screen. A
 * picture without area, or a cut that leaves nothing, returns the default window.
 */
#include "app_shell/camera/ViewWindow.h"

#include <algorithm>
#include <cmath>

namespace colorwood {

using engine::core::Rect;
using engine::core::Vector2;

ViewWindow ViewWindow::Of(Rect picture, Vector2 centre, float scale) {
    ViewWindow window;
    if (!(picture.width > 0.0f) || !(picture.height > 0.0f)) return window;
    if (!(scale > 0.0f) || !std::isfinite(scale) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) {
        scale = 1.0f;
        centre = {};
    }
    // The world the picture's rectangle shows, cut to the picture.
    const float x0 = std::max(picture.x, centre.x + scale * picture.x);
    const float y0 = std::max(picture.y, centre.y + scale * picture.y);
    const float x1 = std::min(picture.xMax(), centre.x + scale * picture.xMax());
    const float y1 = std::min(picture.yMax(), centre.y + scale * picture.yMax());
    if (!(x1 > x0) || !(y1 > y0)) return window;
    window.visible = true;
    // For a picture from -4 to 4, centre 1 and scale 0.5, the cut runs from -1 to 3: uv starts at
    // 0.375 with width 0.5, and shown is again -4 to 4.
    window.uv = {(x0 - picture.x) / picture.width, (y0 - picture.y) / picture.height, (x1 - x0) / picture.width,
                 (y1 - y0) / picture.height};
    window.shown = {(x0 - centre.x) / scale, (y0 - centre.y) / scale, (x1 - x0) / scale, (y1 - y0) / scale};
    return window;
}

}  // namespace colorwood
