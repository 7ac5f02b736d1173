#pragma once

#include <cstdint>
#include <type_traits>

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

// A pixel with 8-bit channels in memory order R, G, B, A. Color32{} is (0, 0, 0, 0). It is
// deliberately trivial (no default member values), so arrays of pixels are built and copied
// as plain memory; a mask's W·H pixels would otherwise be copied one at a time.
struct Color32 {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;
    constexpr bool operator==(const Color32&) const = default;
};

static_assert(sizeof(Color32) == 4, "pixels are packed RGBA bytes");
static_assert(std::is_trivial_v<Color32>, "pixel arrays are copied as plain memory");

}  // namespace TelvaDrawing
