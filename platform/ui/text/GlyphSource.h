#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Vertical metrics of a typeface at one pixel size, in pixels (y up from the baseline).
struct FaceMetrics {
    float ascender = 0.0f;           // top of the tallest letters above the baseline, > 0
    float descender = 0.0f;          // bottom of descenders, < 0
    float lineHeight = 0.0f;         // baseline-to-baseline distance
    float underlinePosition = 0.0f;  // centre of the underline, < 0 (below the baseline)
    float underlineThickness = 1.0f;
};

// Where a rasterized glyph sits: its bitmap's placement relative to the pen on the baseline, in
// whole pixels, and its rectangle in the atlas texture in texture coordinates.
struct AtlasGlyph {
    int left = 0;   // bitmap's left edge from the pen position
    int top = 0;    // bitmap's top edge above the baseline
    int width = 0;  // bitmap size in pixels
    int height = 0;
    core::Rect uv;  // in the atlas at the time it was handed out
};

// What a text layout needs from a font: metrics for measuring and, for the glyphs it finally
// draws, their place in an atlas texture. Font is the real one; tests may give a made-up one.
// Pixel sizes are >= 1.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;

    virtual FaceMetrics GetFaceMetrics(int pixelSize) = 0;
    // The pen advance of code at pixelSize in style, pixels.
    virtual float GetAdvance(char32_t code, int pixelSize, FontStyle style) = 0;
    // The pair adjustment between left and right set at pixelSize, pixels (usually <= 0).
    virtual float GetKerning(char32_t left, char32_t right, int pixelSize) = 0;
    // The glyph rasterized into the atlas, or null when it has no pixels (a space) or does not
    // fit. The pointer stays valid until the next call.
    virtual const AtlasGlyph* RequestGlyph(char32_t code, int pixelSize, FontStyle style) = 0;
    // Texture coordinates of a solid opaque block of the atlas, for underlines.
    virtual core::Rect SolidUV() = 0;
    // Changes whenever earlier atlas coordinates stopped being valid (the atlas grew or was
    // cleared): meshes built before must be built again.
    virtual std::uint64_t atlasGeneration() const = 0;
};

}  // namespace engine::ui
