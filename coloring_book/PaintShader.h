#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Shader.h"

namespace colorwood {

// The coloring book's paint shader, "Colorwood/Paint": every change to the child's picture is
// drawn with it, brush and pattern stamps on a quad, stickers on a quad and fills over the
// region's part of the picture. It changes the picture only where "_MaskTex" is white (the
// region found under the touch, or the plain white texture when painting is not restricted)
// and paints, by "_PlayMode":
//   0  a glitter: the sparkle texture "_GlitterTex" (ours, grey levels) tinted by "_Color" and
//      turned by "_Rotation" degrees, so two glitter picks sparkle differently;
//   1  the plain "_Color";
//   2  the sticker "_StickerTex", stretched over the stamp quad;
//   4  the pattern "_PatterneTex", tiled at its own size in picture pixels.
// "_PaintMode" 0 makes stamps round with a soft rim; 1 (a fill) covers the whole quad.
// The line art "_OutlineTex" is multiplied over the paint, so it stays on top and its grey,
// anti-aliased rim takes the new color instead of keeping a white halo.
//
// The mask and the line art are looked up by the picture pixel being drawn ("_Size" is the
// picture's W x H), so a stamp anywhere on the page reads the right mask pixels. The shader
// never samples the picture it draws into: what was there before comes in through blending.
class PaintShader {
public:
    PaintShader() = delete;

    enum PlayMode { Glitter = 0, Colors = 1, Sticker = 2, Pattern = 4 };
    enum PaintMode { Stamp = 0, Fill = 1 };

    // The shared shader, registered under its name on first use.
    static const std::shared_ptr<const engine::render::Shader>& Get();

    // How much of a round stamp's rim is faded at distance r from its centre (1 its edge):
    // 0 inside 0.8, rising smoothly to 1 at the edge and beyond.
    static float SoftRim(float r) {
        const float t = r <= 0.8f ? 0.0f : r >= 1.0f ? 1.0f : (r - 0.8f) / 0.2f;
        return t * t * (3.0f - 2.0f * t);
    }

    // The glitter's paint where its texture has grey level `level`: the color darkened in
    // the texture's dark parts and turning white in its brightest sparkles.
    static engine::core::Color GlitterPaint(engine::core::Color color, std::uint8_t level);

    // Side in picture pixels of one tile of the glitter texture.
    static constexpr float kGlitterTile = 128.0f;

    // Where picture pixel (x, y) reads the glitter texture, in 1/65536 texel: u = cu·x − su·y
    // and v = su·x + cu·y, where cu and su are the cosine and sine of the rotation times the
    // texture's texels per picture pixel, rounded to 1/65536. Whole numbers, so a row of
    // pixels steps them exactly by adding cu and su.
    struct GlitterFrame {
        std::int64_t cu = 65536;
        std::int64_t su = 0;
        // rotation in degrees; scale in texels per picture pixel.
        static GlitterFrame Of(float rotation, float scale);
        std::int64_t U(int x, int y) const { return cu * x - su * y; }
        std::int64_t V(int x, int y) const { return su * x + cu * y; }
    };
    // The texel index of a coordinate in 1/65536 texel on a texture `side` texels wide,
    // repeating.
    static int Wrap(std::int64_t fixed, int side) {
        const std::int64_t t = (fixed >> 16) % side;
        return static_cast<int>(t < 0 ? t + side : t);
    }
};

}  // namespace colorwood
