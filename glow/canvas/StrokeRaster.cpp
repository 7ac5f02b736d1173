/*
 * Draws a stroke segment into a coverage mask, either as a smooth capsule or as a row of brush
 * stamps. Both ways check the mask's size, take a clipped box from Bounds, measure at pixel
 * centres and write through Raise, which never lowers a value. The returned box may be larger than
 * the set of pixels that changed, and it tells the caller what to redraw. No state is kept between
 * calls, so a stroke is built up in the mask alone.
 */
#include "glow/canvas/StrokeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace colorwood::glow {

using engine::render::RectInt;
using TelvaDrawing::Vector2;

namespace {

// The pixels a disc of radius r around the segment's box can touch, clipped to the canvas.
RectInt Bounds(Vector2 a, Vector2 b, float r, int width, int height) {
    // The extra pixel on each side leaves room for the half-pixel soft edge. At x = 10 with r = 3
    // the box spans 6 to 14.
    const float x0 = std::floor(std::min(a.x, b.x) - r - 1.0f);
    const float y0 = std::floor(std::min(a.y, b.y) - r - 1.0f);
    const float x1 = std::ceil(std::max(a.x, b.x) + r + 1.0f);
    const float y1 = std::ceil(std::max(a.y, b.y) + r + 1.0f);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Clamping comes before the cast because converting a float beyond the int range is undefined.
    // A segment wholly off one side has both edges clamped to the same value, which gives an empty
    // box.
    const int ix0 = static_cast<int>(std::clamp(x0, 0.0f, w));
    const int iy0 = static_cast<int>(std::clamp(y0, 0.0f, h));
    const int ix1 = static_cast<int>(std::clamp(x1, 0.0f, w));
    const int iy1 = static_cast<int>(std::clamp(y1, 0.0f, h));
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// Coverage outside 0..1 is allowed: a negative value becomes 0 and can't change the pixel. A
// coverage of 0.5 is stored as 128.
void Raise(std::uint8_t& pixel, float coverage) {
    const int value = static_cast<int>(std::lround(std::clamp(coverage, 0.0f, 1.0f) * 255.0f));
    if (value > pixel) pixel = static_cast<std::uint8_t>(value);
}

}  // namespace

// Each pixel's coverage comes from the distance between its centre and the nearest point of the
// segment.
RectInt StrokeRaster::AddCapsule(std::span<std::uint8_t> mask, int width, int height, Vector2 a,
                                 Vector2 b, float radius) {
    if (mask.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    // Keeps a zero or very thin radius visible as a line about one pixel wide.
    radius = std::max(radius, 0.5f);
    const RectInt box = Bounds(a, b, radius, width, height);
    if (box.IsEmpty()) return {};
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    for (int y = box.y; y < box.yMax(); ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * width;
        for (int x = box.x; x < box.xMax(); ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            float t = 0.0f;
            // When a equals b the division below would be by zero; t stays 0 and the distance is
            // taken from a, giving a dot.
            if (lengthSquared > 0.0f) {
                // Limiting t to the segment is what rounds the ends, since pixels beyond an end
                // measure to that end point.
                t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
            }
            const float ex = px - (a.x + t * dx);
            const float ey = py - (a.y + t * dy);
            const float distance = std::sqrt(ex * ex + ey * ey);
            // The edge fades over one pixel centred on the radius: for radius 3, distance 2.5
            // gives 1, 3 gives 0.5 and 3.5 gives 0.
            Raise(row[x], radius + 0.5f - distance);
        }
    }
    return box;
}

// Stamps include both end points, and overlapping ones keep the larger coverage instead of adding
// up.
RectInt StrokeRaster::AddStamps(std::span<std::uint8_t> mask, int width, int height, Vector2 a,
                                Vector2 b, float radius, const BrushTip& tip) {
    if (mask.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    radius = std::max(radius, 0.5f);
    const RectInt box = Bounds(a, b, radius, width, height);
    if (box.IsEmpty()) return {};
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    const float spacing = std::max(1.0f, radius * 0.5f);
    // Rounding up keeps the gaps within the spacing. Radius 8 and length 10 give spacing 4 and 3
    // steps, so 4 stamps about 3.3 pixels apart. Zero length gives 0 steps and a single stamp.
    const int steps = static_cast<int>(std::ceil(length / spacing));
    const bool textured = tip.IsValid();
    for (int s = 0; s <= steps; ++s) {
        const float t = steps == 0 ? 0.0f : static_cast<float>(s) / static_cast<float>(steps);
        const Vector2 centre{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        // Holds the writes inside the returned rectangle even if rounding moves an interpolated
        // centre slightly past an end.
        const RectInt stamp = RectInt::Intersect(Bounds(centre, centre, radius, width, height), box);
        for (int y = stamp.y; y < stamp.yMax(); ++y) {
            // Position inside the stamp's square, 0..1 on each axis.
            const float v = (static_cast<float>(y) + 0.5f - (centre.y - radius)) / (2.0f * radius);
            std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * width;
            for (int x = stamp.x; x < stamp.xMax(); ++x) {
                const float u =
                    (static_cast<float>(x) + 0.5f - (centre.x - radius)) / (2.0f * radius);
                // The stamp's bounds are wider than its square, so pixels outside the square are
                // skipped here. This also keeps the tip indices below from going negative.
                if (u < 0.0f || u >= 1.0f || v < 0.0f || v >= 1.0f) continue;
                float coverage = 0.0f;
                if (textured) {
                    // Nearest-texel lookup. The min matters when u is just under 1 and the product
                    // rounds up to tip.width.
                    const int tx = std::min(tip.width - 1, static_cast<int>(u * static_cast<float>(tip.width)));
                    const int ty = std::min(tip.height - 1, static_cast<int>(v * static_cast<float>(tip.height)));
                    coverage = static_cast<float>(
                                   tip.coverage[static_cast<std::size_t>(ty) * tip.width + tx]) /
                               255.0f;
                } else {
                    // d is 0 at the centre and 1 at the middle of each side; corners exceed 1 and
                    // get nothing. The square root keeps the stamp full until near its rim: d =
                    // 0.75 still gives 0.5.
                    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
                    coverage = std::sqrt(std::max(0.0f, 1.0f - d));
                }
                Raise(row[x], coverage);
            }
        }
    }
    return box;
}

}  // namespace colorwood::glow
