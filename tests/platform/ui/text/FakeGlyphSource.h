#pragma once

#include <cmath>
#include <vector>

#include "platform/ui/text/GlyphSource.h"

namespace engine::ui::testing {

// A made-up typeface with round numbers, so layouts can be checked to the pixel: at pixel size
// p every character advances p / 2, the ascender is 0.8 p, the descender -0.2 p, lines are 1.2 p
// apart, and a glyph's bitmap is p / 2 wide and 0.7 p tall, standing on the baseline. "A" then
// "V" kern by -2 pixels. Each glyph's texture rectangle encodes its code and the atlas generation.
class FakeGlyphSource : public GlyphSource {
public:
    FaceMetrics GetFaceMetrics(int p) override {
        return {0.8f * p, -0.2f * p, 1.2f * p, -1.0f, 1.0f};
    }
    float GetAdvance(char32_t, int p, FontStyle style) override {
        return p / 2.0f + (style == FontStyle::Bold ? 1.0f : 0.0f);
    }
    float GetKerning(char32_t left, char32_t right, int) override {
        return left == U'A' && right == U'V' ? -2.0f : 0.0f;
    }
    const AtlasGlyph* RequestGlyph(char32_t code, int p, FontStyle) override {
        ++requests;
        if (bumpGenerationOnRequest > 0) {
            --bumpGenerationOnRequest;
            ++generation;
        }
        m_glyph.left = 0;
        m_glyph.top = static_cast<int>(std::lround(0.7f * p));
        m_glyph.width = p / 2;
        m_glyph.height = m_glyph.top;
        m_glyph.uv = {static_cast<float>(code) / 1000.0f, static_cast<float>(generation) / 1000.0f,
                      0.001f, 0.002f};
        return &m_glyph;
    }
    core::Rect SolidUV() override { return {0.5f, 0.5f, 0.0f, 0.0f}; }
    std::uint64_t atlasGeneration() const override { return generation; }

    std::uint64_t generation = 0;
    int bumpGenerationOnRequest = 0;
    int requests = 0;

private:
    AtlasGlyph m_glyph;
};

}  // namespace engine::ui::testing
