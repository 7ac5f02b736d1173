/*
 * Drives Text components on a small screen with a real font and compares pixels, meshes, link hits
 * and sizes with values computed from that font's own metrics. MakeText builds a box under the
 * canvas, Frame() brings the component up to date and draws it, and the tests then read
 * cachedTextGenerator(), mesh() or single pixels. Several checks read results without a frame in
 * between, so the accessors have to refresh the layout on demand. Texts that use the fixture's
 * font share one atlas, so glyphs requested for one text can move the coordinates stored by
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using core::Color32;
using core::Vector2;

// The value of a pixel nothing has drawn on, used both as the expected background and as the
// destination when glyph pixels are blended.
constexpr Color32 kNone{0, 0, 0, 0};

using testing::Describe;

// The UI fixture over a 40 x 24 screen with a font of its own, so each test starts from an
// empty atlas.
class TextTest : public testing::UiTest {
protected:
    TextTest() : UiTest(40, 24) {}

    void SetUp() override {
        UiTest::SetUp();
        font = Font::Load(Font::defaultFontPath);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null font.
        ASSERT_NE(font, nullptr);
    }

    // A text in (x, y, w, h) of the screen, anchored and pivoted at its bottom-left corner.
    Text* MakeText(const std::string& content, float x, float y, float w, float h, int size) {
        Text* text =
            Box("Text", canvas->gameObject(), x, y, w, h)->gameObject()->AddComponent<Text>();
        // Set explicitly so that the text draws from the fixture's atlas. Expected advances and
        // atlas generations are read from this same font object.
        text->SetFont(font);
        text->SetFontSize(size);
        text->SetText(content);
        return text;
    }

    // Expected widths are summed from these advances instead of being written as numbers, so they
    // follow whatever font the default path names.
    float Advance(char32_t c, int size) { return font->GetAdvance(c, size, FontStyle::Normal); }

    std::shared_ptr<Font> font;
};

TEST_F(TextTest, GlyphPixelsOnATinyTarget) {
    // "il" then an underline, white, upper left in a 30 x 20 box at (4, 2).
    Text* text = MakeText("<u>il</u>", 4, 2, 30, 20, 14);
    Frame();
    const TextLayout& layout = text->cachedTextGenerator();
    ASSERT_EQ(layout.glyphQuadCount(), 2);
    ASSERT_EQ(layout.quads().size(), 3u);
    const render::Texture2D& atlas = *font->texture();

    // Every pixel of the frame: glyph texels copied one to one, the underline solid, the rest
    // untouched.
    std::vector<Color32> expected(40 * 24, kNone);
    // The first two quads are the letters. Their positions are local to the box, whose pivot is
    // its bottom-left corner, so adding (4, 2) gives screen pixels.
    for (int g = 0; g < 2; ++g) {
        const TextQuad& q = layout.quads()[g];
        const int left = static_cast<int>(q.position[0].x) + 4;
        const int top = static_cast<int>(q.position[0].y) + 2;
        const int right = static_cast<int>(q.position[1].x) + 4;
        const int bottom = static_cast<int>(q.position[2].y) + 2;
        // The one-to-one copy below holds only for glyphs on whole pixels. At a fractional
        // position the casts above would cut the edge off and the texels would no longer line up
        // with the pixels.
        ASSERT_EQ(q.position[0].x, std::floor(q.position[0].x)) << "glyphs sit on whole pixels";
        // Rounds because a normalized coordinate times the atlas size can land just below a whole
        // number, and plain truncation would then read the neighbouring texel. Corner 3 is the
        // bottom-left, the origin for the loop offsets.
        const int u0 = static_cast<int>(std::lround(q.uv[3].x * atlas.width()));
        const int v0 = static_cast<int>(std::lround(q.uv[3].y * atlas.height()));
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                // The atlas alpha is the glyph's coverage. Blending white with it through the
                // rasterizer's own function gives the expectation the same rounding as the drawn
                // frame.
                const std::uint8_t a = atlas.GetPixel32(u0 + x - left, v0 + y - bottom).a;
                expected[x + y * 40] = render::Rasterizer::Blend({255, 255, 255, a}, kNone,
                                                                 render::BlendState::AlphaBlend());
            }
        }
    }
    // Underline quads follow the glyph quads, so with two letters the line is at index 2.
    const TextQuad& line = layout.quads()[2];
    const int lineLeft = static_cast<int>(line.position[0].x) + 4;
    const int lineRight = static_cast<int>(line.position[1].x) + 4;
    const int lineTop = static_cast<int>(line.position[0].y) + 2;
    const int lineBottom = static_cast<int>(line.position[2].y) + 2;
    // Guards the loop below, which would run zero times for an underline of no height and leave it
    // unchecked.
    EXPECT_GE(lineTop - lineBottom, 1);
    for (int y = lineBottom; y < lineTop; ++y) {
        // Written after the letters and over them, as the solid line covers any glyph pixel it
        // shares.
        for (int x = lineLeft; x < lineRight; ++x) expected[x + y * 40] = {255, 255, 255, 255};
    }
    // Counts nearly opaque pixels. Without this an empty atlas would give an empty expectation,
    // and a blank frame would match it.
    int ink = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 40; ++x) {
            EXPECT_EQ(Pixel(x, y), expected[x + y * 40])
                << "pixel (" << x << ", " << y << "): want " << Describe(expected[x + y * 40])
                << " got " << Describe(Pixel(x, y));
            ink += Pixel(x, y).a > 200;
        }
    }
    EXPECT_GT(ink, 20);

    // Where that is in the box: the first letter starts at its left edge, the baseline is one
    // ascender under its top, the underline just below the baseline and as long as both pens.
    const FaceMetrics m = font->GetFaceMetrics(14);
    // The box starts at y = 2 and is 20 tall, so its top is at 22. The ascender is rounded to keep
    // the baseline on a whole pixel.
    const float baseline = 2 + 20 - std::round(m.ascender);
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline + 2, baseline);
    // Both values are whole, so being less than baseline + 1 means the underline's top is at the
    // baseline or lower.
    EXPECT_LT(lineTop, baseline + 1);
    EXPECT_EQ(lineLeft, 4);
    EXPECT_EQ(lineRight, 4 + static_cast<int>(std::round(Advance('i', 14) + Advance('l', 14) +
                                                         font->GetKerning('i', 'l', 14))));
}

TEST_F(TextTest, TheMeshIsRebuiltOnlyAfterAChange) {
    Text* text = MakeText("Hello", 0, 0, 40, 24, 12);
    Frame();
    Frame();
    // Taken after two frames as a reference, so the later checks count added rebuilds and do not
    // depend on how many the first layout needed.
    const int built = text->rebuildCount();
    EXPECT_GE(built, 1);
    Frame();
    // Assigning the values the text already has must not mark it as changed, so the frame after
    // these two calls leaves the count alone.
    text->SetText("Hello");
    text->SetFontSize(12);
    Frame();
    EXPECT_EQ(text->rebuildCount(), built);
    // From here each real change is followed by its own frame and must cost exactly one rebuild.
    text->SetText("Hi");
    Frame();
    EXPECT_EQ(text->rebuildCount(), built + 1);
    text->SetAlignment(TextAnchor::MiddleCenter);
    Frame();
    EXPECT_EQ(text->rebuildCount(), built + 2);
    text->SetColor({1, 0, 0, 1});
    Frame();
    EXPECT_EQ(text->rebuildCount(), built + 3);
    // Mesh: four vertices per glyph, red.
    const render::Mesh& mesh = text->mesh();
    EXPECT_EQ(mesh.vertexCount(), 8);
    for (const Color32& c : mesh.colors()) EXPECT_EQ(c, (Color32{255, 0, 0, 255}));
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        float width;
        float height;
    };
    const Case cases[] = {
        {"Hi", 40, 24},    {"Hello", 40, 24},       {"Hello world", 40, 24},
        {"Wide", 200, 30}, {"A B C D E F", 30, 60}, {"Tall\ntext\nhere", 100, 50},
    };
    for (const Case& c : cases) {
        Text* text = MakeText(c.text, 0, 0, c.width, c.height, 14);
        text->SetResizeTextForBestFit(true);
        text->SetResizeTextMinSize(4);
        text->SetResizeTextMaxSize(60);
        // Read without a frame, so the query itself has to run the fitting with the limits just
        // set.
        const int size = text->fontSizeUsedForBestFit();
        // The result must lie strictly between the limits. At the maximum of 60 the check that the
        // next size fails would mean nothing, because 61 might fit as well.
        ASSERT_GT(size, 4) << c.text;
        ASSERT_LT(size, 60) << c.text;

        // Laid out plainly at that size and overflowing, the text fits; one size up it does not.
        auto fits = [&](int s) {
            // A separate layout does the measuring, so the text's own cached result stays as best
            // fit left it for the character checks further down.
            TextLayout probe(font.get());
            TextGenerationSettings settings = text->GetGenerationSettings({c.width, c.height});
            settings.resizeTextForBestFit = false;
            settings.fontSize = s;
            // Truncation would drop the lines that do not fit, and the measured height would then
            // look fine at too large a size.
            settings.verticalOverflow = VerticalWrapMode::Overflow;
            probe.Populate(c.text, settings);
            const auto& lines = probe.lines();
            bool wordsWhole = true;
            for (const TextLineInfo& line : lines) {
                // A line that ends inside a word means the word was split.
                const int end = line.firstChar + line.charCount;
                // The last line ends at the end of the text and cannot split a word. Any earlier
                // line has to end in a space or a newline, otherwise the break fell inside a word.
                if (end < static_cast<int>(probe.chars().size()) &&
                    probe.chars()[end - 1].code != ' ' && probe.chars()[end - 1].code != '\n') {
                    wordsWhole = false;
                }
                if (line.width > c.width + 0.01f) return false;
            }
            return wordsWhole && lines.front().top - lines.back().bottom <= c.height + 0.01f;
        };
        EXPECT_TRUE(fits(size)) << c.text << " at " << size;
        // Together with the check above this pins the result: the chosen size fits and the next
        // whole size does not, so it is neither too large nor too small.
        EXPECT_FALSE(fits(size + 1)) << c.text << " at " << size + 1;
        // Every pen step of the fitted text is inside its rectangle.
        for (const TextCharInfo& ch : text->cachedTextGenerator().chars()) {
            ASSERT_GE(ch.line, 0) << c.text;
            EXPECT_GE(ch.cursor.x, 0) << c.text;
            // Spaces are left out because trailing ones may hang past the right edge without
            // counting toward the line's width.
            if (ch.code != ' ') {
                EXPECT_LE(ch.cursor.x + ch.advance, c.width + 0.5f) << c.text;
            }
        }
    }
}

TEST_F(TextTest, FindsTheLinkUnderAScreenPoint) {
    // Pivot at the box's bottom-left corner at screen (3, 2): local (x, y) is screen (3 + x, 2 +
    // y).
    Text* text = MakeText("Go <link=\"https://a.org\">here</link>!", 3, 2, 200, 20, 10);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // The pen position after "Go " is where the link begins. It is rounded to match the
    // whole-pixel start of the link's letters.
    const float start = std::round(Advance('G', 10) + font->GetKerning('G', 'o', 10) +
                                   Advance('o', 10) + Advance(' ', 10));
    float end = start;
    const char* here = "here";
    for (int k = 0; k < 4; ++k) {
        // Kerning belongs to a pair, so it is added from the second letter on; the first has no
        // predecessor inside the word.
        end += Advance(here[k], 10) + (k ? font->GetKerning(here[k - 1], here[k], 10) : 0.0f);
    }
    const FaceMetrics m = font->GetFaceMetrics(10);
    const float baseline = 20 - std::round(m.ascender);
    struct Probe {
        Vector2 screen;
        // The four hits lie half a pixel inside the left, right, top and bottom edges, and the
        // four misses 1.5 pixels outside them. This holds the clickable area to the word's width
        // and to the span from ascender to descender.
        int link;
    };
    const Probe probes[] = {
        {{3 + start + 0.5f, 2 + baseline + 1}, 0},
        {{3 + std::round(end) - 0.5f, 2 + baseline + 1}, 0},
        {{3 + (start + end) / 2, 2 + baseline + m.ascender - 0.5f}, 0},
        {{3 + (start + end) / 2, 2 + baseline + m.descender + 0.5f}, 0},
        {{3 + start - 1.5f, 2 + baseline + 1}, -1},
        {{3 + std::round(end) + 1.5f, 2 + baseline + 1}, -1},
        {{3 + (start + end) / 2, 2 + baseline + m.ascender + 1.5f}, -1},
        {{3 + (start + end) / 2, 2 + baseline + m.descender - 1.5f}, -1},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(text->FindIntersectingLink(p.screen, nullptr), p.link)
            << p.screen.x << ", " << p.screen.y;
    }
    EXPECT_EQ(text->linkCount(), 1);
    EXPECT_EQ(text->GetLinkId(0), "https://a.org");
    // An index past the end or below zero yields an empty id, so the -1 of a missed hit test can
    // be passed on directly.
    EXPECT_EQ(text->GetLinkId(1), "");
    EXPECT_EQ(text->GetLinkId(-1), "");

    // Moving the text moves its links along.
    text->rectTransform()->SetAnchoredPosition({13, 2});
    // The box moved right by 10, which leaves the old point 9.5 left of the link. No frame runs in
    // between, so the hit test has to use the current position of the transform.
    EXPECT_EQ(text->FindIntersectingLink(probes[0].screen, nullptr), -1);
    EXPECT_EQ(text->FindIntersectingLink({probes[0].screen.x + 10, probes[0].screen.y}, nullptr),
              0);
}

TEST_F(TextTest, ALinkWrittenTheCrossPromotionWayIsColoredUnderlinedAndFound) {
    Text* text = MakeText(
        "Visit <#7f7fe5><u><link=\"https://www.example.org/apps\">www.example"
        "...org/apps</link></u></color> today",
        0, 0, 400, 24, 10);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    const TextLayout& layout = text->cachedTextGenerator();
    ASSERT_EQ(layout.links().size(), 1u);
    ASSERT_EQ(layout.links()[0].rects.size(), 1u);
    const core::Rect r = layout.links()[0].rects[0];
    // The center is in local coordinates but is passed as a screen point. That works because the
    // box sits at (0, 0) with its pivot in the bottom-left corner.
    EXPECT_EQ(text->GetLinkId(text->FindIntersectingLink(r.center(), nullptr)),
              "https://www.example.org/apps");
    int colored = 0;
    for (int g = 0; g < layout.glyphQuadCount(); ++g) {
        const TextQuad& q = layout.quads()[g];
        const bool inLink = layout.chars()[q.charIndex].link == 0;
        // Compared in both directions: every letter of the link has the tag's color, 7f7fe5 being
        // (127, 127, 229), and no letter before or after it does.
        EXPECT_EQ(q.color == (Color32{127, 127, 229, 255}), inLink);
        colored += inLink;
    }
    // The visible text is 22 characters without a space, so each one has a quad. The address
    // inside the tag is longer and must not be drawn.
    EXPECT_EQ(colored, 22);
    // One quad beyond the glyphs, as a run on a single line needs a single underline.
    EXPECT_EQ(layout.quads().size(), static_cast<std::size_t>(layout.glyphQuadCount() + 1));
}

TEST_F(TextTest, TheTriangleStreamHasSixVerticesPerGlyph) {
    Text* text = MakeText("0123456789", 0, 0, 400, 24, 12);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    std::vector<UIVertex> stream;
    text->PopulateTriangleStream(stream);
    ASSERT_EQ(stream.size(), 60u);
    const TextLayout& layout = text->cachedTextGenerator();
    for (int d = 0; d < 10; ++d) {
        const TextQuad& q = layout.quads()[d];
        // Each quad becomes two triangles, 0-1-2 and 2-3-0, that share the diagonal. Corners 0 and
        // 2 are therefore repeated, which turns four corners into six vertices.
        const int order[6] = {0, 1, 2, 2, 3, 0};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(stream[6 * d + k].position.XY(), q.position[order[k]]) << d << " " << k;
            EXPECT_EQ(stream[6 * d + k].uv0, q.uv[order[k]]);
        }
        // Top-left, top-right, bottom-right: width and height read off vertices 0, 1 and 2.
        EXPECT_GT(stream[6 * d + 1].position.x, stream[6 * d].position.x);
        EXPECT_GT(stream[6 * d].position.y, stream[6 * d + 2].position.y);
    }
    // Digits advance left to right.
    EXPECT_LT(stream[0].position.x, stream[6 * 9].position.x);
}

TEST_F(TextTest, PreferredSizesAndTheCanvasScale) {
    Text* text = MakeText("ab\nabab", 0, 0, 400, 24, 12);
    // The second line, "abab", is the wider one: two of each letter, the pair "ab" twice and "ba"
    // once between them.
    const float widest = Advance('a', 12) * 2 + Advance('b', 12) * 2 +
                         font->GetKerning('a', 'b', 12) * 2 + font->GetKerning('b', 'a', 12);
    EXPECT_NEAR(text->preferredWidth(), widest, 0.01f);
    const float twoLines = text->preferredHeight();
    const FaceMetrics m = font->GetFaceMetrics(12);
    // One ascender above the first baseline, one line distance down to the second, then the
    // descender, which is negative and so adds height when subtracted.
    EXPECT_FLOAT_EQ(twoLines, m.ascender + m.lineHeight - m.descender);
    // Wrapped to a narrow box the same text takes more lines.
    text->rectTransform()->SetSizeDelta({12, 24});
    EXPECT_GT(text->preferredHeight(), twoLines);
    text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_FLOAT_EQ(text->preferredHeight(), twoLines);

    // At two screen pixels per unit the glyphs are rasterized at 24 pixels, placed in units.
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    // The frame lets the scaler pass its factor on before pixelsPerUnit() and the new layout are
    // read.
    Frame();
    EXPECT_FLOAT_EQ(text->pixelsPerUnit(), 2);
    text->SetText("a");
    const TextQuad& q = text->cachedTextGenerator().quads()[0];
    // Font size 12 at two pixels per unit is the 24 pixel glyph. Its width is in atlas pixels, so
    // half of it must equal the quad's width in canvas units.
    const AtlasGlyph* glyph = font->RequestGlyph('a', 24, FontStyle::Normal);
    ASSERT_NE(glyph, nullptr);
    EXPECT_FLOAT_EQ(q.position[1].x - q.position[0].x, glyph->width / 2.0f);
}

TEST_F(TextTest, MalformedMarkupIsShownAndAMissingFontDrawsNothing) {
    Text* text = MakeText("<b>x", 0, 0, 40, 24, 10);
    // The tag is never closed, so it is treated as text and all four characters are drawn. With
    // rich text off, even the well-formed tags below are drawn, which makes eight.
    EXPECT_EQ(text->cachedTextGenerator().glyphQuadCount(), 4);
    text->SetSupportRichText(false);
    text->SetText("<b>x</b>");
    EXPECT_EQ(text->cachedTextGenerator().glyphQuadCount(), 8);

    // The path is static and shared with other tests, so it is put back at the end. The checks in
    // between are non-fatal, so a failing one does not skip that step.
    const std::string saved = Font::defaultFontPath;
    Font::defaultFontPath = "/nonexistent/font.otf";
    // Has to exist before the text without a font is laid out, or the message about the missing
    // file would be logged before anything captures it.
    core::LogCapture log;
    Text* orphan = MakeText("abc", 0, 0, 40, 24, 10);
    orphan->SetFont(nullptr);
    Frame();
    EXPECT_EQ(orphan->mesh().vertexCount(), 0);
    EXPECT_EQ(orphan->FindIntersectingLink({1, 1}, nullptr), -1);
    EXPECT_EQ(orphan->preferredWidth(), 0.0f);
    EXPECT_TRUE(log.Contains("Font not found: /nonexistent/font.otf"));
    Font::defaultFontPath = saved;
}

TEST_F(TextTest, TextsLaidOutBeforeTheAtlasGrewCatchUpInTheSameFrame) {
    Text* small = MakeText("abc", 0, 0, 40, 24, 10);
    Frame();
    const std::uint64_t generation = font->atlasGeneration();
    // Large glyphs outgrow the first atlas.
    Text* large = MakeText("WMQ@#%&", 0, 0, 2000, 400, 130);
    large->SetVerticalOverflow(VerticalWrapMode::Overflow);
    Frame();
    // Establishes the premise: unless the atlas really moved during this frame, the comparisons
    // below would also pass for a text that was never refreshed.
    ASSERT_GT(font->atlasGeneration(), generation);
    EXPECT_EQ(small->cachedTextGenerator().atlasGeneration(), font->atlasGeneration());
    // Its mesh has the coordinates of the atlas as it is now.
    const render::Mesh& mesh = small->mesh();
    const TextQuad& a = small->cachedTextGenerator().quads()[0];
    ASSERT_GE(mesh.uv().size(), 4u);
    // The mesh is what gets drawn, so it must carry the same coordinates as the refreshed layout.
    EXPECT_EQ(mesh.uv()[0], a.uv[0]);
    const AtlasGlyph* glyph = font->RequestGlyph('a', 10, FontStyle::Normal);
    // Compares with the glyph's present place in the font as well, which rules out a layout and a
    // mesh that agree on the same outdated coordinates.
    EXPECT_EQ(a.uv[3], (Vector2{glyph->uv.x, glyph->uv.y}));
}

}  // namespace
}  // namespace engine::ui
