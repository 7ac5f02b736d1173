#pragma once

#include <cstdint>

// The plain value types the drawing library works on. The library depends on nothing else of
// the app, so it keeps its own small points and colors; their layouts match the engine's, so
// the canvas converts them field by field.
namespace TelvaDrawing {

// A position on a page in pixels, x to the right and y up from the bottom row.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
    constexpr bool operator==(const Vector2&) const = default;
};

// A page size in pixels: x is the width, y the height.
struct Vector2Int {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vector2Int&) const = default;
};

// A stroke point. The stroke geometry works in the x/y plane and writes z = 0 where it builds
// points itself.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr bool operator==(const Vector3&) const = default;
};

// A color with float channels 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    constexpr bool operator==(const Color&) const = default;
};

// A pixel with 8-bit channels in memory order R, G, B, A; default-built as (0, 0, 0, 0).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");

}  // namespace TelvaDrawing
