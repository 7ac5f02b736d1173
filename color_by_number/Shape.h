#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace colorwood::bynumber {

// One numbered region of a color-by-number picture, already cut into triangles. The board
// holds these in its ShapesData and flips `Colored` when the child fills the region.
// Positions are picture pixels, origin bottom-left, y up.
struct Shape {
    // Inclusive pixel bounds of a shape. Arithmetic wraps around like 32-bit two's
    // complement, so hostile extremes from a level file stay defined behaviour.
    struct ShapeBounds {
        std::int32_t minX = 0;
        std::int32_t maxX = 0;
        std::int32_t minY = 0;
        std::int32_t maxY = 0;

        ShapeBounds() = default;
        // Arguments in the order (minX, minY, maxX, maxY), all inclusive.
        ShapeBounds(std::int32_t minX_, std::int32_t minY_, std::int32_t maxX_, std::int32_t maxY_);

        // Bounds of a box given as its bottom-left pixel (x, y) and its size in pixels:
        // maxX = x + width - 1, maxY = y + height - 1.
        static ShapeBounds FromBox(std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height);

        // maxX - minX + 1, in pixels.
        std::int32_t Width() const;
        // maxY - minY + 1, in pixels.
        std::int32_t Height() const;

        // "minX = 10 maxX = 14 \n minY = 20 maxY = 20 \n Width = 5 Height = 1  ".
        std::string toString() const;

        bool operator==(const ShapeBounds&) const = default;
    };

    // The record's ordinal in the level file, from 0; saved progress stores it.
    std::int32_t id = 0;
    // Palette index of the shape's color; negative for a region without a number.
    std::int32_t colorIndex = 0;
    ShapeBounds bounds;
    // Centre of the printed number, picture pixels.
    std::int32_t numberX = 0;
    std::int32_t numberY = 0;
    // Preferred size of the printed number; the number layer clamps it.
    std::int32_t numberSize = 0;
    // Vertex positions relative to (bounds.minX, bounds.minY).
    std::vector<engine::core::Vector2> vertices;
    // Triangle list, three indices per triangle, each below vertices.size().
    std::vector<std::uint16_t> triangles;
    // Run-time state: false after loading, set by the board when the shape is filled.
    bool Colored = false;

    bool operator==(const Shape&) const = default;
};

}  // namespace colorwood::bynumber
