#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/text/GlyphSource.h"
#include "platform/ui/text/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace engine::ui {

// Wrap: lines break at spaces to stay inside the rectangle's width (a word wider than the
// rectangle is broken between letters). Overflow: lines break only at "\n".
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: only the lines that fit the rectangle's height are shown. Overflow: all are.
enum class VerticalWrapMode { Truncate, Overflow };

// Everything a layout depends on besides the string and the font.
struct TextGenerationSettings {
    int fontSize = 14;  // canvas units; the size of one em
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;  // multiplies the font's baseline-to-baseline distance
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool richText = true;
    // The largest size in resizeTextMinSize .. resizeTextMaxSize whose layout fits the rectangle
    // replaces fontSize; <size=N> tags scale along (N relative to fontSize).
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    core::Color color = core::Color::White();  // of characters no <color> tag colors
    core::Vector2 generationExtents;           // the rectangle's size, canvas units
    core::Vector2 pivot{0.5f, 0.5f};           // local (0, 0) is this point of the rectangle
    float scaleFactor = 1.0f;                  // screen pixels per canvas unit (> 0)

    bool operator==(const TextGenerationSettings&) const = default;
};

// One quad of the text's mesh, a glyph or an underline, in local canvas units (y up). Corners
// go top-left, top-right, bottom-right, bottom-left.
struct TextQuad {
    std::array<core::Vector2, 4> position;
    std::array<core::Vector2, 4> uv;
    core::Color32 color;
    int charIndex = -1;  // the character a glyph shows; -1 for an underline
};

// A character after layout. Truncated characters have line -1.
struct TextCharInfo {
    char32_t code = 0;
    core::Vector2 cursor;  // pen position on the baseline, local units
    float advance = 0.0f;  // local units
    int line = -1;
    int link = -1;
};

struct TextLineInfo {
    int firstChar = 0;
    int charCount = 0;
    float left = 0.0f;      // local x where the line starts
    float width = 0.0f;     // without trailing spaces
    float baseline = 0.0f;  // local y
    float top = 0.0f;       // baseline + the line's ascender
    float bottom = 0.0f;    // baseline + the line's descender
};

struct TextLinkInfo {
    std::string id;
    // One rectangle per line the link runs over, local units.
    std::vector<core::Rect> rects;
};

// Lays a string out in a rectangle: reads its markup, picks the best-fit size, breaks lines,
// aligns them and places each glyph on whole pixels, and produces the quads to draw, the
// underlines and the link rectangles. Pure: it knows the font only through a GlyphSource.
// Coordinates are the rectangle's local ones (canvas units, (0, 0) at the pivot, y up).
class TextLayout {
public:
    // source may be null: everything then lays out empty.
    explicit TextLayout(GlyphSource* source = nullptr) : m_source(source) {}

    void SetSource(GlyphSource* source) { m_source = source; }
    GlyphSource* source() const { return m_source; }

    // Lays text out; the results below describe this layout until the next call.
    void Populate(std::string_view text, const TextGenerationSettings& settings);

    // Glyph quads in character order, then the underline quads.
    const std::vector<TextQuad>& quads() const { return m_quads; }
    int glyphQuadCount() const { return m_glyphQuadCount; }
    const std::vector<TextCharInfo>& chars() const { return m_chars; }
    // The shown lines (truncated ones are left out).
    const std::vector<TextLineInfo>& lines() const { return m_lines; }
    const std::vector<TextLinkInfo>& links() const { return m_links; }
    // The font size laid out with: the best-fit result, or fontSize.
    int fontSizeUsedForBestFit() const { return m_usedSize; }
    // The atlas generation the quads' texture coordinates belong to.
    std::uint64_t atlasGeneration() const { return m_generation; }

    // The index of the link whose rectangle holds local point p, or -1.
    int FindLinkAt(core::Vector2 p) const;

    // Width of the widest line without wrapping, and height of the block wrapped to the
    // settings' width, both at fontSize without best fit, canvas units.
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

private:
    // Per character, at one trial size, pixel units.
    struct Measured {
        int pixelSize = 1;
        FontStyle style = FontStyle::Normal;
        float advance = 0.0f;
        float x = 0.0f;  // pen position from the line's start
        int line = 0;
    };
    struct Line {
        int first = 0;
        int count = 0;
        float width = 0.0f;
        FaceMetrics metrics;
    };
    struct Breaking {
        std::vector<Line> lines;
        bool brokeWord = false;  // a word had to be split between letters
        float widest = 0.0f;
    };

    // Measures every character at size and breaks the lines (maxWidth <= 0: no wrapping).
    void Break(int size, const TextGenerationSettings& settings, float maxWidth, Breaking& out);
    // Height of the first n lines' block, pixels.
    float BlockHeight(const Breaking& breaking, int n, float lineSpacing) const;
    bool Fits(int size, const TextGenerationSettings& settings);
    void Emit(const TextGenerationSettings& settings);

    GlyphSource* m_source;
    RichTextParse m_parse;
    std::vector<Measured> m_measured;
    Breaking m_breaking;

    std::vector<TextQuad> m_quads;
    int m_glyphQuadCount = 0;
    std::vector<TextCharInfo> m_chars;
    std::vector<TextLineInfo> m_lines;
    std::vector<TextLinkInfo> m_links;
    int m_usedSize = 0;
    std::uint64_t m_generation = 0;
};

}  // namespace engine::ui
