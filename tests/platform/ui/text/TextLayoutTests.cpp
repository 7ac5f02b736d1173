/*
 * Lays out short strings with a made-up face and compares the lines, characters, quads and links
 * with numbers worked out by hand. The usual path is to fill a TextGenerationSettings, pass it
 * with the text to Populate, and then read the result from the same layout object, whose accessors
 * describe the latest Populate. Coordinates grow upward, so with the pivot at (0, 0) the top of
 * the rectangle is at y = height and later lines have lower baselines. The test framework builds a
 * new fixture for each test, so a setting changed on the glyph source does not reach the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/text/TextLayout.h"
#include "tests/platform/ui/text/FakeGlyphSource.h"

namespace engine::ui {
namespace {

using core::Rect;
using core::Vector2;

// Pixel size 10 with the made-up face: advance 5, ascender 8, descender -2, line distance 12.
class TextLayoutTest : public ::testing::Test {
protected:
    // The zero pivot puts the origin at the bottom-left corner, so expected positions can be
    // written without an offset. Tests that need another alignment, pivot or wrap mode change the
    // returned copy before calling Populate.
    TextGenerationSettings Settings(float width, float height, int size = 10) {
        TextGenerationSettings s;
        s.fontSize = size;
        s.generationExtents = {width, height};
        s.pivot = {0, 0};
        return s;
    }
    // Rebuilds a line from its range in chars(), so trailing spaces and the newline that ends a
    // line show up in the result. The narrowing cast to char limits this to single-byte codes,
    // which is enough for the ASCII texts used here.
    std::string LineText(int line) const {
        std::string out;
        const TextLineInfo& info = layout.lines()[line];
        for (int k = info.firstChar; k < info.firstChar + info.charCount; ++k) {
            out += static_cast<char>(layout.chars()[k].code);
        }
        return out;
    }

    // Must stay declared above the layout: members are built in declaration order and destroyed in
    // reverse, so the source exists for as long as the layout that is given its address.
    testing::FakeGlyphSource font;
    TextLayout layout{&font};
};

TEST_F(TextLayoutTest, AlignsTheBlockInItsRectangle) {
    struct Case {
        TextAnchor anchor;
        float left;
        // The baseline lies 8 under the block's top. Upper: 50 - 8 = 42. Middle: the 40 spare
        // units are halved, the top is at 30 and the baseline at 22. Lower: the block's bottom is
        // at 0 and the descender takes 2, so the baseline is at 2.
        float baseline;
    };
    // "ab" is 10 wide and its block 10 tall in a 100 x 50 rectangle.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 42},     {TextAnchor::UpperCenter, 45, 42},
        {TextAnchor::UpperRight, 90, 42},   {TextAnchor::MiddleLeft, 0, 22},
        {TextAnchor::MiddleCenter, 45, 22}, {TextAnchor::MiddleRight, 90, 22},
        {TextAnchor::LowerLeft, 0, 2},      {TextAnchor::LowerCenter, 45, 2},
        {TextAnchor::LowerRight, 90, 2},
    };
    for (const Case& c : cases) {
        // The pivot only moves the origin and must not change the alignment inside the rectangle.
        // The uneven pair (1, 0.2) would expose swapped axes, which (0.5, 0.5) alone would not as
        // clearly.
        for (Vector2 pivot : {Vector2{0, 0}, Vector2{0.5f, 0.5f}, Vector2{1, 0.2f}}) {
            TextGenerationSettings s = Settings(100, 50);
            s.alignment = c.anchor;
            s.pivot = pivot;
            layout.Populate("ab", s);
            ASSERT_EQ(layout.lines().size(), 1u);
            // The pivot point becomes the origin, so everything shifts by minus pivot times
            // extent. For (0.5, 0.5) that is (-50, -25), and the upper-left baseline goes from 42
            // to 17.
            const float dx = -pivot.x * 100;
            const float dy = -pivot.y * 50;
            EXPECT_FLOAT_EQ(layout.lines()[0].left, c.left + dx) << static_cast<int>(c.anchor);
            EXPECT_FLOAT_EQ(layout.lines()[0].baseline, c.baseline + dy)
                << static_cast<int>(c.anchor);
            // The glyph quads follow the line: "b" starts 5 right of "a".
            ASSERT_EQ(layout.glyphQuadCount(), 2);
            // Corner 3 is the bottom-left of a quad and corner 0 the top-left. The letter is 7
            // tall at size 10 and stands on the baseline, hence the + 7 two lines down.
            EXPECT_FLOAT_EQ(layout.quads()[1].position[3].x, c.left + dx + 5);
            EXPECT_FLOAT_EQ(layout.quads()[1].position[3].y, c.baseline + dy);
            EXPECT_FLOAT_EQ(layout.quads()[1].position[0].y, c.baseline + dy + 7);
        }
    }
}

TEST_F(TextLayoutTest, CenteringRoundsToWholePixels) {
    TextGenerationSettings s = Settings(101, 51);
    s.alignment = TextAnchor::MiddleCenter;
    layout.Populate("ab", s);
    // (101 - 10) / 2 = 45.5 and (51 - 10) / 2 = 20.5 both round up.
    EXPECT_FLOAT_EQ(layout.lines()[0].left, 46);
    // The vertical offset is taken down from the top edge, so rounding 20.5 up to 21 lowers the
    // block: its top is at 30 and the baseline at 22.
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline, 51 - 21 - 8);
}

// A line keeps the spaces or the newline it breaks after, but its width leaves trailing spaces
// out. So "aaa bbb " counts 7 letters, 35 units, and fits a width of exactly 35, while 34 pushes
// "bbb" to the next line. Leading spaces do count, and a final newline opens an empty last line.
TEST_F(TextLayoutTest, WrapsAtSpacesAndSplitsOnlyWordsThatCannotFit) {
    struct Case {
        const char* text;
        float width;
        HorizontalWrapMode mode;
        std::vector<std::string> lines;
        // Widths exclude trailing spaces and newlines, so they can be smaller than the text in the
        // field above suggests: "ab  " is 10 wide, not 20.
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 40, HorizontalWrapMode::Wrap, {"aaa bbb ", "ccc"}, {35, 15}},
        {"aaa bbb ccc", 35, HorizontalWrapMode::Wrap, {"aaa bbb ", "ccc"}, {35, 15}},
        {"aaa bbb ccc", 34, HorizontalWrapMode::Wrap, {"aaa ", "bbb ", "ccc"}, {15, 15, 15}},
        {"aaa bbb ccc", 34, HorizontalWrapMode::Overflow, {"aaa bbb ccc"}, {55}},
        {"aa\nbb", 100, HorizontalWrapMode::Wrap, {"aa\n", "bb"}, {10, 10}},
        {"aa\n\nbb", 100, HorizontalWrapMode::Overflow, {"aa\n", "\n", "bb"}, {10, 0, 10}},
        {"aa\n", 100, HorizontalWrapMode::Wrap, {"aa\n", ""}, {10, 0}},
        {"abcdefghij", 20, HorizontalWrapMode::Wrap, {"abcd", "efgh", "ij"}, {20, 20, 10}},
        {"ab  ", 100, HorizontalWrapMode::Wrap, {"ab  "}, {10}},
        {"  ab", 100, HorizontalWrapMode::Wrap, {"  ab"}, {20}},
        // Narrower than one letter: still one letter per line.
        {"ab", 2, HorizontalWrapMode::Wrap, {"a", "b"}, {5, 5}},
    };
    for (const Case& c : cases) {
        // The height of 1000 leaves room for every line in the table, so vertical truncation
        // cannot change the line counts.
        TextGenerationSettings s = Settings(c.width, 1000);
        s.horizontalOverflow = c.mode;
        layout.Populate(c.text, s);
        // A fatal check, because the loop below indexes the laid-out lines by the expected count.
        ASSERT_EQ(layout.lines().size(), c.lines.size()) << c.text << " in " << c.width;
        for (std::size_t l = 0; l < c.lines.size(); ++l) {
            EXPECT_EQ(LineText(static_cast<int>(l)), c.lines[l]) << c.text << " in " << c.width;
            EXPECT_FLOAT_EQ(layout.lines()[l].width, c.widths[l]) << c.text << " line " << l;
            // Lines are 12 apart under the first baseline at 1000 - 8.
            EXPECT_FLOAT_EQ(layout.lines()[l].baseline, 992.0f - 12.0f * l);
        }
    }
}

TEST_F(TextLayoutTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    TextGenerationSettings s = Settings(100, 1000);
    // The factor applies to the line distance of 12, giving 18 between baselines: 992, 974, 956.
    // The first baseline stays at 1000 - 8, as no distance precedes it.
    s.lineSpacing = 1.5f;
    layout.Populate("a\nb\nc", s);
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline, 992);
    EXPECT_FLOAT_EQ(layout.lines()[1].baseline, 974);
    EXPECT_FLOAT_EQ(layout.lines()[2].baseline, 956);
}

TEST_F(TextLayoutTest, TruncatesLinesThatDoNotFitTheHeight) {
    // One line is 10 tall, two 22, three 34.
    struct Case {
        float height;
        VerticalWrapMode mode;
        // Whole lines are kept or dropped: at 33.9 the third line misses its 34 by a tenth and
        // goes entirely, and at 9 not even the first one is kept unless overflow is allowed.
        std::size_t lines;
    };
    const Case cases[] = {
        {34, VerticalWrapMode::Truncate, 3}, {33.9f, VerticalWrapMode::Truncate, 2},
        {22, VerticalWrapMode::Truncate, 2}, {21, VerticalWrapMode::Truncate, 1},
        {9, VerticalWrapMode::Truncate, 0},  {9, VerticalWrapMode::Overflow, 3},
    };
    for (const Case& c : cases) {
        TextGenerationSettings s = Settings(100, c.height);
        s.verticalOverflow = c.mode;
        layout.Populate("a\nb\nc", s);
        EXPECT_EQ(layout.lines().size(), c.lines) << c.height;
        // Each line holds one visible letter and newlines draw no quad, so the quad count equals
        // the number of lines kept.
        EXPECT_EQ(layout.glyphQuadCount(), static_cast<int>(c.lines)) << c.height;
        for (std::size_t k = 0; k < layout.chars().size(); ++k) {
            const int line = layout.chars()[k].line;
            EXPECT_EQ(line >= 0, k / 2 < c.lines) << c.height << " char " << k;
        }
    }
    // Overflowing text is still aligned by its whole block: centred, it sticks out both ways.
    TextGenerationSettings s = Settings(100, 10);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.alignment = TextAnchor::MiddleLeft;
    layout.Populate("a\nb\nc", s);
    // The block is 34 tall in a rectangle of 10, so the 24 units of excess are split into 12 above
    // the top and 12 below the bottom.
    EXPECT_FLOAT_EQ(layout.lines()[0].top, 10 + 12);
    EXPECT_FLOAT_EQ(layout.lines()[2].bottom, -12);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        float width;
        float height;
        int minSize;
        int maxSize;
        HorizontalWrapMode mode;
        // Worked from the metrics: "ab" is p wide, so width 25 gives 25. For "aa aa" in 30 x 60,
        // two lines need 2.2 p: 27 takes 59.4 and fits, 28 would take 61.6. "aaaa" needs 2 p
        // within 30 and stops at 15, as splitting the word is not allowed to make a larger size
        // fit.
        int expected;
    };
    // At size p a letter is p / 2 wide; a line is p tall, each further line adds 1.2 p.
    const Case cases[] = {
        {"ab", 100, 30, 10, 40, HorizontalWrapMode::Wrap, 30},        // height bound
        {"ab", 100, 50, 10, 40, HorizontalWrapMode::Wrap, 40},        // the maximum
        {"ab", 100, 5, 10, 40, HorizontalWrapMode::Wrap, 10},         // nothing fits: the minimum
        {"ab", 25, 100, 10, 40, HorizontalWrapMode::Wrap, 25},        // width bound
        {"aaaa", 30, 100, 1, 40, HorizontalWrapMode::Wrap, 15},       // a word is never split
        {"aa aa", 30, 100, 1, 40, HorizontalWrapMode::Wrap, 30},      // two lines of 2 letters
        {"aa aa", 30, 60, 1, 40, HorizontalWrapMode::Wrap, 27},       // 2.2 p <= 60
        {"aa aa", 30, 100, 1, 40, HorizontalWrapMode::Overflow, 12},  // one line, 2.5 p <= 30
        {"a\nb\nc", 100, 68, 1, 40, HorizontalWrapMode::Wrap, 20},    // 3.4 p <= 68
        {"", 100, 100, 3, 40, HorizontalWrapMode::Wrap, 40},
        {"ab", 100, 30, 20, 12, HorizontalWrapMode::Wrap, 20},  // max below min: min
    };
    for (const Case& c : cases) {
        // The base size 14 matches none of the expected results, so returning it unchanged would
        // fail every row.
        TextGenerationSettings s = Settings(c.width, c.height, 14);
        s.resizeTextForBestFit = true;
        s.resizeTextMinSize = c.minSize;
        s.resizeTextMaxSize = c.maxSize;
        s.horizontalOverflow = c.mode;
        layout.Populate(c.text, s);
        EXPECT_EQ(layout.fontSizeUsedForBestFit(), c.expected)
            << c.text << " in " << c.width << "x" << c.height;
    }
}

TEST_F(TextLayoutTest, SizeTagsScaleWithBestFit) {
    // "a" at 10, "b" at 20: advances 5 and 10, the line is as tall as its largest letter.
    TextGenerationSettings s = Settings(100, 100);
    layout.Populate("a<size=20>b</size>", s);
    // Tags leave no entries in chars(), so the indices below count only the two letters.
    ASSERT_EQ(layout.chars().size(), 2u);
    EXPECT_FLOAT_EQ(layout.chars()[1].cursor.x, 5);
    EXPECT_FLOAT_EQ(layout.lines()[0].width, 15);
    // The ascender at size 20 is 16, twice the 8 of size 10, and the larger letter sets the
    // baseline for the whole line.
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline, 100 - 16);
    // Best fit at 20 from a base of 10 doubles the tagged size too.
    s.resizeTextForBestFit = true;
    // Equal bounds force the fitted size to 20. The plain "a" then advances 10 and the tagged "b",
    // now at 40, advances 20, which makes the 30 below.
    s.resizeTextMinSize = 20;
    s.resizeTextMaxSize = 20;
    layout.Populate("a<size=20>b</size>", s);
    EXPECT_FLOAT_EQ(layout.lines()[0].width, 30);
}

TEST_F(TextLayoutTest, KerningMovesTheSecondLetter) {
    layout.Populate("AVA", Settings(100, 100));
    // The pair "AV" is kerned by -2, so V starts at 5 - 2 = 3. "VA" has no kerning, so the last
    // letter starts at 3 + 5 = 8 and the line ends at 13.
    EXPECT_FLOAT_EQ(layout.chars()[1].cursor.x, 3);
    EXPECT_FLOAT_EQ(layout.chars()[2].cursor.x, 8);
    EXPECT_FLOAT_EQ(layout.lines()[0].width, 13);
}

TEST_F(TextLayoutTest, UnderlinesRunUnderTheirLettersOnEachLine) {
    // At width 30 only six letters fit. The seven of "x ab cd" need 35, so the line breaks inside
    // the underlined run and one tag pair has to yield two underline quads.
    TextGenerationSettings s = Settings(30, 100);
    layout.Populate("x <u>ab cd</u> e", s);
    // Lines: "x ab " and "cd e"; the underline stops at the end of a line's ink.
    ASSERT_EQ(layout.lines().size(), 2u);
    // The quads are stored glyphs first, underlines after them, so glyphQuadCount() is also the
    // index of the first underline.
    ASSERT_EQ(layout.quads().size() - layout.glyphQuadCount(), 2u);
    const TextQuad& first = layout.quads()[layout.glyphQuadCount()];
    const TextQuad& second = layout.quads()[layout.glyphQuadCount() + 1];
    // An underline belongs to no single character, which -1 marks. Code that looks up chars()
    // through charIndex has to keep to the glyph quads.
    EXPECT_EQ(first.charIndex, -1);
    EXPECT_FLOAT_EQ(first.position[0].x, 10);
    EXPECT_FLOAT_EQ(first.position[1].x, 20);
    EXPECT_FLOAT_EQ(second.position[0].x, 0);
    EXPECT_FLOAT_EQ(second.position[1].x, 10);
    // Position -1, thickness 1: the pixel row just under the baseline.
    EXPECT_FLOAT_EQ(first.position[0].y, layout.lines()[0].baseline);
    EXPECT_FLOAT_EQ(first.position[3].y, layout.lines()[0].baseline - 1);
    EXPECT_EQ(first.uv[0], (Vector2{0.5f, 0.5f}));
}

TEST_F(TextLayoutTest, LinkRectanglesAndTheirHitTest) {
    TextGenerationSettings s = Settings(30, 100);
    // The id is accepted with or without quotes. The first link wraps and gets one rectangle per
    // line, both under link index 0.
    layout.Populate("x <link=\"go\">ab cd</link> <link=two>e</link>", s);
    ASSERT_EQ(layout.links().size(), 2u);
    EXPECT_EQ(layout.links()[0].id, "go");
    EXPECT_EQ(layout.links()[1].id, "two");
    const float top0 = 100;
    const float bottom0 = 100 - 10;
    ASSERT_EQ(layout.links()[0].rects.size(), 2u);
    EXPECT_EQ(layout.links()[0].rects[0], (Rect{10, bottom0, 10, top0 - bottom0}));
    EXPECT_EQ(layout.links()[0].rects[1], (Rect{0, bottom0 - 12, 10, 10}));
    ASSERT_EQ(layout.links()[1].rects.size(), 1u);
    EXPECT_EQ(layout.links()[1].rects[0], (Rect{15, bottom0 - 12, 5, 10}));
    struct Probe {
        Vector2 point;
        // The misses aim at the gaps: (12, 89) lies between the first line's bottom at 90 and the
        // second line's top at 88, and (12.5, 80) is on the space between "cd", ending at 10, and
        // "e", starting at 15.
        int link;
    };
    const Probe probes[] = {
        {{12, 95}, 0}, {{19.9f, 91}, 0}, {{2, 80}, 0},      {{17, 80}, 1},
        {{5, 95}, -1}, {{12, 89}, -1},   {{12.5f, 80}, -1}, {{25, 95}, -1},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(layout.FindLinkAt(p.point), p.link) << p.point.x << "," << p.point.y;
    }
}

TEST_F(TextLayoutTest, ColorsComeFromTagsAndTheTextsAlpha) {
    TextGenerationSettings s = Settings(100, 100);
    // A tag replaces red, green and blue, while the alphas multiply. Half alpha turns 255 into 128
    // for the red letter, and the tag's own 80 hex, 128, into 64 for the blue one.
    s.color = {0, 1, 0, 0.5f};
    layout.Populate("a<color=#FF0000>b</color><color=#0000FF80>c</color>", s);
    ASSERT_EQ(layout.glyphQuadCount(), 3);
    EXPECT_EQ(layout.quads()[0].color, (core::Color32{0, 255, 0, 128}));
    EXPECT_EQ(layout.quads()[1].color, (core::Color32{255, 0, 0, 128}));
    EXPECT_EQ(layout.quads()[2].color, (core::Color32{0, 0, 255, 64}));
}

TEST_F(TextLayoutTest, GlyphQuadsMapTheirAtlasRectangle) {
    layout.Populate("a b", Settings(100, 100));
    // Spaces draw nothing.
    ASSERT_EQ(layout.glyphQuadCount(), 2);
    const TextQuad& b = layout.quads()[1];
    // The space has no quad but keeps its place in chars(), so the second quad refers to character
    // 2.
    EXPECT_EQ(b.charIndex, 2);
    const Rect uv{'b' / 1000.0f, 0, 0.001f, 0.002f};
    // Corners run top-left, top-right, bottom-right, bottom-left, for both uv and position. With v
    // growing upward, the top corners take yMax.
    EXPECT_EQ(b.uv[0], (Vector2{uv.x, uv.yMax()}));
    EXPECT_EQ(b.uv[1], (Vector2{uv.xMax(), uv.yMax()}));
    EXPECT_EQ(b.uv[2], (Vector2{uv.xMax(), uv.y}));
    EXPECT_EQ(b.uv[3], (Vector2{uv.x, uv.y}));
    // "b" is the third advance, x = 10, on the baseline 100 - 8 = 92, and it reaches 7 above it to
    // 99.
    EXPECT_EQ(b.position[0], (Vector2{10, 99}));
    EXPECT_EQ(b.position[2], (Vector2{15, 92}));
}

TEST_F(TextLayoutTest, LaysOutAgainWhenTheAtlasMovesUnderneath) {
    // Moves the atlas while Populate is still requesting glyphs. Quads computed before the move
    // would hold old coordinates, so the loop below checks each of them for the v of generation 1,
    // which is 0.001 instead of 0.
    font.bumpGenerationOnRequest = 1;
    layout.Populate("ab", Settings(100, 100));
    EXPECT_EQ(layout.atlasGeneration(), 1u);
    for (int k = 0; k < layout.glyphQuadCount(); ++k) {
        EXPECT_FLOAT_EQ(layout.quads()[k].uv[3].y, 0.001f) << k;
    }
}

TEST_F(TextLayoutTest, ScaleFactorRasterizesAtScreenPixels) {
    TextGenerationSettings s = Settings(100, 100);
    s.scaleFactor = 2;
    layout.Populate("ab", s);
    // Laid out at pixel size 20 (advance 10 px = 5 units), quads back in canvas units.
    EXPECT_FLOAT_EQ(layout.chars()[1].cursor.x, 5);
    EXPECT_FLOAT_EQ(layout.quads()[1].position[1].x, 10);
    // The ascender is 16 pixels at size 20 and 8 units after dividing by the scale, so the line
    // sits where it would at scale 1.
    EXPECT_FLOAT_EQ(layout.lines()[0].baseline, 100 - 8);
}

TEST_F(TextLayoutTest, PreferredSizes) {
    // The small rectangle must not limit the preferred width: its longest unwrapped line, "aaa
    // bbb", measures 35 although the width is 30. Nor may the height of 5 truncate the preferred
    // height.
    TextGenerationSettings s = Settings(30, 5);
    EXPECT_FLOAT_EQ(layout.GetPreferredWidth("aaa bbb\nc", s), 35);
    // Wrapped to 30: "aaa", "bbb", "c" are three lines.
    EXPECT_FLOAT_EQ(layout.GetPreferredHeight("aaa bbb\nc", s), 34);
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    // Without wrapping only the newline breaks the text, so two lines remain: 10 + 12 = 22.
    EXPECT_FLOAT_EQ(layout.GetPreferredHeight("aaa bbb\nc", s), 22);
}

TEST_F(TextLayoutTest, WithoutAFontNothingIsLaidOut) {
    // A default-constructed layout has no glyph source. Its queries must still answer, with no
    // quads, no link and a width of zero.
    TextLayout empty;
    empty.Populate("abc", Settings(100, 100));
    EXPECT_TRUE(empty.quads().empty());
    EXPECT_EQ(empty.FindLinkAt({1, 1}), -1);
    EXPECT_EQ(empty.GetPreferredWidth("abc", Settings(1, 1)), 0);
}

}  // namespace
}  // namespace engine::ui
