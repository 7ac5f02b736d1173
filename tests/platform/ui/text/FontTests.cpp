/*
 * Runs the font class against the real default font file: metrics, advances, kerning, rasterizing
 * into the atlas, and loading of missing or damaged data. Since hinting makes exact figures depend
 * on the rasterizer, most checks are relations between sizes, letters or styles, with a tolerance
 * of one pixel where rounding comes in. Glyph checks go from RequestGlyph to a UV rectangle and
 * from there back to texture pixels. The loading tests capture the log, because failures are
 * reported there and by a null font.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/FontAtlas.h"

namespace engine::ui {
namespace {

// A file that cannot be opened gives an empty vector, so the caller has to check the size.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The atlas alpha of a glyph's rectangle, row 0 at the bottom.
std::vector<std::uint8_t> GlyphAlpha(const Font& font, const AtlasGlyph& glyph) {
    const render::Texture2D& atlas = *font.texture();
    // UV times texture size can land just below a whole pixel in floating point, so it is rounded,
    // not truncated. The size must be the one the UV was made for: after the atlas grows, an older
    // glyph's UV leads to the wrong pixels.
    const int x0 = static_cast<int>(std::lround(glyph.uv.x * atlas.width()));
    const int y0 = static_cast<int>(std::lround(glyph.uv.y * atlas.height()));
    std::vector<std::uint8_t> alpha;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) alpha.push_back(atlas.GetPixel32(x0 + x, y0 + y).a);
    }
    return alpha;
}

// Loads the font before each test. The fatal assertion in SetUp keeps the test body from running
// on a null font.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Load(Font::defaultFontPath);
        ASSERT_NE(font, nullptr) << "the app's font is missing: " << Font::defaultFontPath;
    }
    std::shared_ptr<Font> font;
};

TEST_F(FontTest, TheDefaultFontIsComicNeue) {
    ASSERT_NE(Font::Default(), nullptr);
    // Two calls must give the same object, so texts using the default share one font and one
    // atlas.
    EXPECT_EQ(Font::Default(), Font::Default());
    EXPECT_EQ(font->familyName(), "Comic Neue");
    EXPECT_TRUE(font->HasCharacter(U'A'));
    EXPECT_TRUE(font->HasCharacter(U'\u00E9'));
    EXPECT_FALSE(font->HasCharacter(U'\u4E00'));
}

TEST_F(FontTest, MetricsGrowWithTheSize) {
    for (int size : {8, 20, 64}) {
        const FaceMetrics m = font->GetFaceMetrics(size);
        EXPECT_GT(m.ascender, 0.5f * size) << size;
        EXPECT_LT(m.descender, 0.0f) << size;
        // Hinting rounds each figure on its own.
        EXPECT_GE(m.lineHeight, m.ascender - m.descender - 1) << size;
        EXPECT_LT(m.underlinePosition, 0.0f) << size;
        EXPECT_GE(m.underlineThickness, 1.0f) << size;
    }
    const FaceMetrics small = font->GetFaceMetrics(20);
    const FaceMetrics large = font->GetFaceMetrics(40);
    // Doubling the size doubles the figures up to one pixel, since each size is hinted separately.
    EXPECT_NEAR(large.ascender, 2 * small.ascender, 1.0f);
    EXPECT_NEAR(large.lineHeight, 2 * small.lineHeight, 1.0f);
}

TEST_F(FontTest, AdvancesFollowLettersSizesAndStyles) {
    EXPECT_GT(font->GetAdvance(U'W', 20, FontStyle::Normal),
              font->GetAdvance(U'i', 20, FontStyle::Normal));
    EXPECT_NEAR(font->GetAdvance(U'W', 40, FontStyle::Normal),
                2 * font->GetAdvance(U'W', 20, FontStyle::Normal), 1.0f);
    // The bold style has to widen the advance as well as the bitmap, or thickened letters would
    // run into each other.
    EXPECT_GT(font->GetAdvance(U'W', 20, FontStyle::Bold),
              font->GetAdvance(U'W', 20, FontStyle::Normal));
    // A space has no bitmap but still moves the pen.
    EXPECT_GT(font->GetAdvance(U' ', 20, FontStyle::Normal), 0.0f);
    // Sizes past the largest are drawn at the largest.
    EXPECT_EQ(font->GetAdvance(U'W', 5000, FontStyle::Normal),
              font->GetAdvance(U'W', Font::kMaxPixelSize, FontStyle::Normal));
}

TEST_F(FontTest, KerningComesFromThePairPositioningTable) {
    const float av = font->GetKerning(U'A', U'V', 100);
    EXPECT_LT(av, -1.0f);
    EXPECT_LT(font->GetKerning(U'T', U'o', 100), -1.0f);
    // Design units scaled linearly, not hinted.
    EXPECT_FLOAT_EQ(font->GetKerning(U'A', U'V', 50), av / 2);
    EXPECT_EQ(font->GetKerning(U'a', U'a', 100), 0.0f);
    // A character the font lacks gives no kerning; the pair must not pick up the value of some
    // other glyph.
    EXPECT_EQ(font->GetKerning(U'A', U'\u4E00', 100), 0.0f);
}

TEST_F(FontTest, GlyphsAreRasterizedIntoTheAtlasOnceAndUpright) {
    const AtlasGlyph* first = font->RequestGlyph(U'T', 24, FontStyle::Normal);
    ASSERT_NE(first, nullptr);
    // Copied, so the later comparison with the second request cannot end up comparing one object
    // with itself.
    const AtlasGlyph t = *first;
    EXPECT_GT(t.width, 8);
    EXPECT_GT(t.height, 12);
    EXPECT_GT(t.top, 12);  // stands on the baseline
    const render::Texture2D& atlas = *font->texture();
    // Taken after the first request: an unchanged version later shows that the second one did not
    // touch the texture.
    const auto version = atlas.Version();

    // A "T": its highest inked row is the wide bar, its lowest only the stem.
    const std::vector<std::uint8_t> alpha = GlyphAlpha(*font, t);
    // Counts pixels more than half covered, so faint antialiased edges do not pass for ink. Row 0
    // is the bottom one, as GlyphAlpha returns it.
    auto ink = [&](int row) {
        int count = 0;
        for (int x = 0; x < t.width; ++x) count += alpha[x + row * t.width] > 128;
        return count;
    };
    // Rows without solid ink at the top and bottom are skipped; the bounds keep both searches
    // inside the glyph even if it were blank.
    int highest = t.height - 1;
    while (highest > 0 && ink(highest) == 0) --highest;
    int lowest = 0;
    while (lowest < highest && ink(lowest) == 0) ++lowest;
    EXPECT_GT(highest - lowest, t.height / 2);
    const int topInk = ink(highest);
    const int bottomInk = ink(lowest);
    // The bar must be more than twice as wide as the stem. A glyph stored upside down would swap
    // the two counts and fail here.
    EXPECT_GT(topInk, 2 * bottomInk);
    EXPECT_GT(bottomInk, 0);
    // White pixels, and a transparent ring around the glyph so sampling never bleeds.
    const int x0 = static_cast<int>(std::lround(t.uv.x * atlas.width()));
    const int y0 = static_cast<int>(std::lround(t.uv.y * atlas.height()));
    for (int y = y0 - 1; y <= y0 + t.height; ++y) {
        for (int x = x0 - 1; x <= x0 + t.width; ++x) {
            const core::Color32 p = atlas.GetPixel32(x, y);
            // Alpha is set to 0 on both sides, so this compares colour alone, inside the glyph and
            // on the ring.
            EXPECT_EQ((core::Color32{p.r, p.g, p.b, 0}), (core::Color32{255, 255, 255, 0}));
            const bool ring = x < x0 || y < y0 || x == x0 + t.width || y == y0 + t.height;
            if (ring) {
                EXPECT_EQ(p.a, 0) << x << "," << y;
            }
        }
    }

    // Asked again: the same place, nothing drawn.
    const AtlasGlyph* again = font->RequestGlyph(U'T', 24, FontStyle::Normal);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->uv, t.uv);
    EXPECT_EQ(atlas.Version(), version);
    // A space has no pixels.
    EXPECT_EQ(font->RequestGlyph(U' ', 24, FontStyle::Normal), nullptr);
}

TEST_F(FontTest, BoldAndItalicAreSynthesised) {
    // The three glyphs are held by value, so a later request cannot change what an earlier one
    // returned.
    const AtlasGlyph normal = *font->RequestGlyph(U'l', 40, FontStyle::Normal);
    const AtlasGlyph bold = *font->RequestGlyph(U'l', 40, FontStyle::Bold);
    const AtlasGlyph italic = *font->RequestGlyph(U'l', 40, FontStyle::Italic);
    EXPECT_GT(bold.width, normal.width);
    // Slanted: the tall stem leans over more columns.
    EXPECT_GT(italic.width, normal.width + 3);
    EXPECT_NE(bold.uv, normal.uv);
}

TEST_F(FontTest, AGrowingAtlasKeepsEveryGlyph) {
    const AtlasGlyph early = *font->RequestGlyph(U'g', 30, FontStyle::Normal);
    // Pixels are saved while the early UV still matches the texture, before the requests below
    // make it grow.
    const std::vector<std::uint8_t> before = GlyphAlpha(*font, early);
    const std::uint64_t generation = font->atlasGeneration();
    // Twenty sizes of a wide letter, 60 to 136, are enough to outgrow the initial texture.
    for (int size = 60; size < 140; size += 4) font->RequestGlyph(U'W', size, FontStyle::Normal);
    EXPECT_GT(font->atlasGeneration(), generation);
    EXPECT_GT(font->texture()->width(), FontAtlas::kInitialSize);
    // The glyph must be requested again, because growth changes the texture size its UV is
    // relative to. A caller holding UVs has to do the same when atlasGeneration changes.
    const AtlasGlyph later = *font->RequestGlyph(U'g', 30, FontStyle::Normal);
    EXPECT_NE(later.uv, early.uv);  // same pixels, larger texture
    EXPECT_EQ(GlyphAlpha(*font, later), before);
}

TEST(FontLoading, MissingAndBrokenFilesGiveNoFontAndALogLine) {
    core::LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.otf"), nullptr);
    EXPECT_TRUE(log.Contains("Font not found: /nonexistent/font.otf"));
    EXPECT_EQ(Font::FromMemory({}, "empty"), nullptr);
    // 5000 bytes of the letter A are long enough for a header but have no font structure.
    EXPECT_EQ(Font::FromMemory(std::vector<std::uint8_t>(5000, 0x41), "letters"), nullptr);
    EXPECT_TRUE(log.Contains("Font could not be read: letters"));
}

TEST(FontLoading, TruncatedFontsNeverCrash) {
    const std::vector<std::uint8_t> bytes = ReadAll(Font::defaultFontPath);
    // Also keeps the lengths below valid: size minus 100 cannot wrap around, and 2000 stays inside
    // the data.
    ASSERT_GT(bytes.size(), 10000u);
    core::LogCapture log;
    int refused = 0;
    // The cuts range from a bare signature to a nearly whole file, so both refusal and acceptance
    // of incomplete data can occur. At least three of the six must be refused.
    for (std::size_t length : {std::size_t{4}, std::size_t{12}, std::size_t{300}, std::size_t{2000},
                               bytes.size() / 2, bytes.size() - 100}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + length);
        auto font = Font::FromMemory(std::move(cut), "cut");
        if (!font) {
            ++refused;
            continue;
        }
        // Whatever FreeType accepted must lay out and rasterize without reading past the end.
        for (char32_t c : U"AVg ") {
            // The loop runs over a string literal, so its terminating zero is requested too, as
            // character code 0.
            font->GetAdvance(c, 20, FontStyle::Normal);
            // Bold and italic together send the damaged outlines through both style changes before
            // rasterizing.
            font->RequestGlyph(c, 20, FontStyle::BoldAndItalic);
        }
        font->GetKerning(U'A', U'V', 20);
        font->GetFaceMetrics(20);
    }
    EXPECT_GE(refused, 3);
    EXPECT_TRUE(log.Contains("Font could not be read: cut"));
}

TEST(FontLoading, DefaultFollowsThePathSetting) {
    // The path is a setting shared by the whole process. The checks before it is restored are
    // non-fatal, so a failure there cannot leave the wrong path for later tests.
    const std::string saved = Font::defaultFontPath;
    core::LogCapture log;
    Font::defaultFontPath = "/nonexistent/other.otf";
    EXPECT_EQ(Font::Default(), nullptr);
    // The second call repeats the failed lookup; the count at the end shows that it logged nothing
    // more.
    EXPECT_EQ(Font::Default(), nullptr);
    Font::defaultFontPath = saved;
    // A changed path must be noticed: neither the earlier failure nor a font loaded before may
    // stick.
    EXPECT_NE(Font::Default(), nullptr);
    int notFound = 0;
    // find gives 0 only for lines that begin with the text, so each such line adds one.
    for (const core::LogLine& line : log.Lines()) notFound += line.text.find("Font not found") == 0;
    EXPECT_EQ(notFound, 1);  // a missing font is reported once, not for every text
}

}  // namespace
}  // namespace engine::ui
