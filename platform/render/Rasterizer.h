#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/RectInt.h"
#include "platform/render/Shader.h"
#include "platform/render/StretchedRectangle.h"

namespace engine::render {

class Material;
class Mesh;
class Texture2D;

// A vertex already placed in the target: position in pixels (x to the right, y up, (0, 0) the
// bottom-left corner of the bottom-left pixel), texture coordinate and color.
struct RasterVertex {
    core::Vector2 position;
    core::Vector2 uv;
    core::Color color = core::Color::White();
};

// The one software rasterizer: fills triangles into a color buffer, runs the material's shader
// over each row of covered pixels and blends the result with the material's blending.
//
// Coverage is decided on positions snapped to 1/256 pixel with integer edge functions: a pixel
// is covered when its centre lies inside the triangle, or on a top or left edge (top-left rule),
// so two triangles sharing an edge never both draw a pixel on it and never leave a gap.
// Blending is done on 8-bit integers, so a frame has the same pixels on every machine and backend.
//
// Custom shaders get fragments whose attributes are interpolated linearly at pixel centres in
// double precision. The built-in textured shaders (UI/Default, Hidden/BlitCopy) instead run as
// integer loops over whole rows: texture coordinates and colors are planes over the pixel grid
// whose coefficients are the exact values rounded to 2^-32 texel (2^-40 for colors), stepped
// exactly along a row. Two triangles forming a screen-aligned rectangle with affine attributes
// are drawn as one rectangle, with the same pixels as drawing the two triangles; a
// picture stretched into such a rectangle (u along the columns, v along the rows) is drawn by
// StretchedRectangle, with the same pixels again.
// Triangles with a vertex farther than about a million pixels from the target are skipped.
class Rasterizer {
public:
    // Draws triangles (index triples into vertices) into target, limited to clip (pixels; the
    // whole target when absent). Indices outside vertices are logged and the draw is skipped.
    void DrawTriangles(Texture2D& target, std::span<const RasterVertex> vertices,
                       std::span<const int> indices, const Material& material,
                       std::optional<RectInt> clip = std::nullopt);

    // Draws a mesh whose vertices objectToPixels takes into the target's pixels.
    void DrawMesh(Texture2D& target, const Mesh& mesh, const Matrix4x4& objectToPixels,
                  const Material& material, std::optional<RectInt> clip = std::nullopt);

    // The mesh's vertices as DrawMesh places them (white without colors, (0, 0) without
    // texture coordinates), for a caller that draws its triangles in parts with DrawTriangles.
    static void PlaceMesh(const Mesh& mesh, const Matrix4x4& objectToPixels,
                          std::vector<RasterVertex>& placed);

    // Blends one shader output into a pixel with the given state (exposed for tests and shaders
    // that combine pixels themselves).
    static core::Color32 Blend(core::Color32 source, core::Color32 destination, BlendState state);
    // A 0..1 channel to 8 bits, rounded to nearest; NaN and values below 0 give 0.
    static std::uint8_t ToByte(float value);

    // Draws every triangle on its own, never as a rectangle (to compare with DrawTriangles).
    void DrawTrianglesSeparately(Texture2D& target, std::span<const RasterVertex> vertices,
                                 std::span<const int> indices, const Material& material,
                                 std::optional<RectInt> clip = std::nullopt);

private:
    void Draw(Texture2D& target, std::span<const RasterVertex> vertices,
              std::span<const int> indices, const Material& material, std::optional<RectInt> clip,
              bool rectangles);

    std::vector<RasterVertex> m_placed;
    std::vector<Fragment> m_fragments;
    StretchedRectangle m_stretched;
};

}  // namespace engine::render
