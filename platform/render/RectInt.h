#pragma once

#include <algorithm>

namespace engine::render {

// A rectangle of whole pixels: columns x .. x + width - 1, rows y .. y + height - 1, with row 0
// the bottom row. An empty rectangle has width or height <= 0.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool Contains(int px, int py) const {
        return px >= x && px < xMax() && py >= y && py < yMax();
    }
    // The overlap of two rectangles; empty (width or height 0) when they do not meet.
    static constexpr RectInt Intersect(RectInt a, RectInt b) {
        const int x0 = std::max(a.x, b.x);
        const int y0 = std::max(a.y, b.y);
        const int x1 = std::min(a.xMax(), b.xMax());
        const int y1 = std::min(a.yMax(), b.yMax());
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace engine::render
