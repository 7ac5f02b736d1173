/*
 * Checks region masks, fills and stamps directly on a paint canvas, without a scene. A canvas is
 * opened on a page, ChooseMask then selects where paint may go for a touch, and Fill or Stamp
 * paints through that mask, so the order of these calls matters. The first tests use a tiny page
 * drawn as text, on which each region can be counted by hand. The later ones load a real page and
 * compare the canvas with a reference drawn by the rasterizer from the same material, or look for
 * light pixels beside the lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coloring_book/PaintCanvas.h"
#include "coloring_book/PaintShader.h"
#include "coloring_book/StampShapes.h"
#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace colorwood {
namespace {

using engine::core::Color;
using engine::core::Color32;
using engine::render::Texture2D;
using Choice = PaintCanvas::MaskChoice;

// Serves as paper in the pages and as the value of a set pixel in the masks.
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr float kTollerance = 100.0f;

// A page drawn as text, top row first; '#' is line, '.' paper.
Texture2D FromArt(const std::vector<std::string>& art) {
    // The width comes from the first row, so the art needs at least one row and all rows have to
    // be equally long.
    const int h = static_cast<int>(art.size());
    const int w = static_cast<int>(art[0].size());
    Texture2D page(w, h);
    // Texture rows count upward from the bottom while the text reads downward, so the row is
    // flipped: in a page of 8 rows, text row 2 lands at y = 5.
    for (int line = 0; line < h; ++line)
        for (int x = 0; x < w; ++x) page.SetPixel32(x, h - 1 - line, art[line][x] == '#' ? kBlack : kWhite);
    return page;
}

// The background around two boxes, A (left) and B (right).
const std::vector<std::string> kPage = {
    "..............",
    "..............",
    "..####..####..",
    "..#..#..#..#..",
    "..#..#..#..#..",
    "..####..####..",
    "..............",
    "..............",
};
// These must match the text above: 14 characters per row and 8 rows.
constexpr int kW = 14;
constexpr int kH = 8;
// The box's walls are at x = 2 and x = 5, which leaves a paper interior of two by two pixels.
bool InA(int x, int y) { return (x == 3 || x == 4) && (y == 3 || y == 4); }

// Gives each test its own canvas on the small page, restricted to regions and set to paint plain
// red.
class PaintCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument says whether painting is unrestricted; false confines it to the
        // touched region. A failure here also skips the test body.
        ASSERT_TRUE(canvas.Open(FromArt(kPage), kTollerance, false));
        canvas.paintMaterial().SetColor("_Color", Color{1, 0, 0, 1});
        canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
    }
    std::vector<Color32> Picture() const { return canvas.DrawRenderer()->ColorBuffer().GetPixels32(); }
    Color32 At(int x, int y) const { return canvas.DrawRenderer()->ColorBuffer().GetPixel32(x, y); }

    PaintCanvas canvas;
};

TEST_F(PaintCanvasTest, AFillChangesOnlyItsRegion) {
    const auto before = Picture();
    // The mask has to be chosen before the fill, which takes no position of its own.
    EXPECT_EQ(canvas.ChooseMask(3, 3), Choice::New);
    canvas.Fill();
    const auto after = Picture();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool inA = InA(x, y);
            const std::size_t i = static_cast<std::size_t>(x + y * kW);
            // Every pixel is checked: the four inside box A turn red, and all others, lines
            // included, keep their old value.
            EXPECT_EQ(after[i], (inA ? Color32{255, 0, 0, 255} : before[i])) << x << "," << y;
        }
    }
}

TEST_F(PaintCanvasTest, MasksAreReusedInTheLastRegionAndTheBackground) {
    struct Step {
        int x, y;
        Choice expected;
        int computed;
    };
    const Step steps[] = {
        {3, 3, Choice::New, 1},         // box A
        {4, 4, Choice::Last, 1},        // A again: no new mask
        {0, 0, Choice::New, 2},         // the background, found and kept
        {9, 3, Choice::New, 3},         // box B
        {13, 7, Choice::Background, 3}, // the background again, after another region
        {10, 4, Choice::Last, 3},       // B is still the last region
        {2, 2, Choice::New, 4},         // a line pixel: an empty mask, computed
    };
    // The steps share one canvas and their order matters, since each result depends on the masks
    // left by earlier touches. Going back to the background does not replace the last region,
    // which is why box B is still answered as the last one afterwards.
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "touch " << s.x << "," << s.y);
        EXPECT_EQ(canvas.ChooseMask(s.x, s.y), s.expected);
        EXPECT_EQ(canvas.regionsComputed(), s.computed);
    }
    ASSERT_TRUE(canvas.TestTex());
    // Pixel (7, 3) lies in the gap between the boxes and belongs to the background, while (3, 3)
    // is inside box A. Pixels outside a mask are fully transparent black.
    EXPECT_EQ(canvas.TestTex()->GetPixel32(7, 3), kWhite);
    EXPECT_EQ(canvas.TestTex()->GetPixel32(3, 3), (Color32{0, 0, 0, 0}));
    // _FinalTex holds exactly the last region: the rows the earlier ones set were cleared.
    canvas.ChooseMask(3, 3);
    // Box A has four paper pixels, so a higher count would mean leftovers from an earlier region.
    int set = 0;
    for (const Color32& p : canvas.FinalTex()->GetPixels32()) set += p == kWhite;
    EXPECT_EQ(set, 4);
    canvas.Fill();
    // Box B was masked earlier but is not the current region, so a stale mask would show up here
    // as red.
    EXPECT_EQ(At(9, 3), kWhite) << "box B was not painted by a fill of box A";
}

TEST_F(PaintCanvasTest, StampsStayInsideTheirRegionAndTouchesOffThePageAreClamped) {
    // Each coordinate is clamped separately: -40 becomes 0, and 99 becomes 7, the top row.
    EXPECT_EQ(canvas.ChooseMask(-40, 99), Choice::New) << "clamped onto pixel (0, 7)";
    EXPECT_EQ(canvas.FinalTex()->GetPixel32(0, 7), kWhite);
    canvas.paintMaterial().SetInt("_PaintMode", PaintShader::Stamp);
    const auto before = Picture();
    canvas.ChooseMask(3, 3);
    // Centered on (4, 4) with a size of 30, the stamp reaches 15 pixels each way and covers the
    // whole page. Only the mask can keep it inside box A.
    canvas.Stamp(4.0f, 4.0f, 30.0f);
    const auto after = Picture();
    for (std::size_t i = 0; i < after.size(); ++i) {
        const int x = static_cast<int>(i) % kW;
        const int y = static_cast<int>(i) / kW;
        const bool inA = InA(x, y);
        if (!inA) {
            EXPECT_EQ(after[i], before[i]) << x << "," << y;
        }
    }
    // The loop says nothing about pixels inside the box, so this shows that the stamp painted at
    // all.
    EXPECT_EQ(At(3, 3), (Color32{255, 0, 0, 255}));
}

TEST_F(PaintCanvasTest, TheFirstPageOfACategoryIsNotRestricted) {
    // Opening again on the same canvas replaces the page from SetUp and lifts the region limit.
    ASSERT_TRUE(canvas.Open(FromArt(kPage), kTollerance, true));
    canvas.paintMaterial().SetColor("_Color", Color{0, 0, 1, 1});
    EXPECT_EQ(canvas.ChooseMask(3, 3), Choice::White);
    canvas.Fill();
    // The touch was inside box A, yet the background corner is painted too, because the white mask
    // lets paint through everywhere.
    EXPECT_EQ(At(0, 0), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(At(2, 2), kBlack) << "the line art stays on top";
    // An unrestricted page needs no region search, so the counter stays at zero.
    EXPECT_EQ(canvas.regionsComputed(), 0);
    canvas.Clear();
    EXPECT_EQ(At(0, 0), kWhite);
}

TEST(PaintCanvas, AStampIsRoundWhateverToolCameBefore) {
    // Blank paper with no region limit leaves the stamp's own shape as the only thing that bounds
    // the paint.
    Texture2D paper(20, 20);
    paper.Fill(kWhite);
    PaintCanvas canvas;
    ASSERT_TRUE(canvas.Open(paper, kTollerance, true));
    canvas.paintMaterial().SetColor("_Color", Color{1, 0, 0, 1});
    canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
    canvas.paintMaterial().SetInt("_PaintMode", PaintShader::Fill);  // left by the fill tool
    canvas.ChooseMask(0, 0);
    // The stamp's square runs from 5 to 15 on both axes. The center of pixel (5, 5) is about 6.4
    // away from the middle, outside the radius of 5, while pixel (10, 10) is well inside.
    canvas.Stamp(10.0f, 10.0f, 10.0f);
    const Texture2D& picture = canvas.DrawRenderer()->ColorBuffer();
    EXPECT_EQ(picture.GetPixel32(5, 5), kWhite) << "the stamp square's corner stays outside its circle";
    EXPECT_NE(picture.GetPixel32(10, 10), kWhite);
}

TEST(PaintCanvas, PagesNarrowerOrLowerThanTwoPixelsAreRefused) {
    PaintCanvas canvas;
    // One short side is enough for a refusal, whichever side it is, and a page without pixels is
    // refused as well.
    for (const auto& size : {std::pair{1, 40}, std::pair{40, 1}, std::pair{0, 0}}) {
        // A new capture for each size means that each refusal has to log its own message.
        engine::core::LogCapture log;
        Texture2D page(size.first, size.second);
        EXPECT_FALSE(canvas.Open(page, kTollerance, false));
        EXPECT_FALSE(canvas.IsOpen());
        EXPECT_TRUE(log.Contains("too small to color"));
        // With no page open, a touch gets the unrestricted answer instead of a region search.
        EXPECT_EQ(canvas.ChooseMask(1, 1), Choice::White);
        canvas.Fill();  // nothing to do, nothing breaks
    }
}

// The plain-color fill is worked out by table; it must give exactly the pixels the paint
// material gives when the rasterizer draws it, on a real page with its grey line rims.
TEST(PaintCanvasRealPage, APlainColorFillIsExactlyWhatThePaintMaterialDraws) {
    const std::string path = std::string(COLORWOOD_RESOURCES_DIR) + "/Origine/Animals/bee.png";
    const auto bytes = engine::io::File::ReadAllBytes(path);
    ASSERT_TRUE(bytes) << path;
    const auto image = engine::io::PngCodec::Decode(*bytes, engine::io::kSavedPicturePixels);
    ASSERT_TRUE(image);
    Texture2D page(image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            // The decoded image stores its top row first and the texture its bottom row first.
            // With a height of 100, y = 0 reads image row 99. Each pixel takes four bytes.
            const std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(image->height - 1 - y) * image->width + x) * 4];
            page.SetPixel32(x, y, {p[0], p[1], p[2], p[3]});
        }
    // Both ways of painting are compared, each on a fresh canvas so that no paint carries over.
    for (const bool unrestricted : {false, true}) {
        SCOPED_TRACE(unrestricted ? "unrestricted" : "in a region");
        PaintCanvas canvas;
        ASSERT_TRUE(canvas.Open(page, kTollerance, unrestricted));
        canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
        int step = 0;
        for (const auto& touch : {std::pair{1, 1}, std::pair{500, 700}, std::pair{300, 400}}) {
            // The color changes with each touch, from (0.9, 0.35, 0.1) through (0.6, 0.35, 0.5) to
            // (0.3, 0.35, 0.9), so each fill can be told from the one before.
            canvas.paintMaterial().SetColor("_Color", Color{0.9f - 0.3f * step, 0.35f, 0.1f + 0.4f * step, 1});
            ++step;
            canvas.ChooseMask(touch.first, touch.second);
            // The reference starts as a copy of the picture as it stands. It has to be copied and
            // drawn before the canvas fills, so that both start from the same pixels.
            engine::render::RenderTexture drawn(page.width(), page.height());
            drawn.ColorBuffer().SetPixels32(canvas.DrawRenderer()->ColorBuffer().Pixels());
            const auto quad = engine::render::Mesh::Quad({0, 0, static_cast<float>(page.width()), static_cast<float>(page.height())});
            // The reference draw uses the material directly, so the fill mode has to be set here
            // by hand.
            canvas.paintMaterial().SetInt("_PaintMode", PaintShader::Fill);
            engine::render::Graphics::DrawMeshNow(quad, engine::core::Matrix4x4::Identity(), canvas.paintMaterial(), drawn);
            canvas.Fill();
            // The comparison is exact, with no rounding allowed. The canvas is not reset, so later
            // touches also test filling over earlier paint.
            ASSERT_EQ(canvas.DrawRenderer()->ColorBuffer().GetPixels32(), drawn.ColorBuffer().GetPixels32())
                << "touch " << touch.first << "," << touch.second;
        }
    }
}

// Plain-color stamps are drawn directly too; against the rasterizer's draw of the material they
// may differ by a rounding step where the soft rim's coverage is computed at a slightly
// different texture coordinate, never more.
TEST(PaintCanvasRealPage, APlainColorStampIsWhatThePaintMaterialDraws) {
    const std::string path = std::string(COLORWOOD_RESOURCES_DIR) + "/Origine/Animals/bee.png";
    const auto image = engine::io::PngCodec::Decode(*engine::io::File::ReadAllBytes(path), engine::io::kSavedPicturePixels);
    ASSERT_TRUE(image);
    Texture2D page(image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(image->height - 1 - y) * image->width + x) * 4];
            page.SetPixel32(x, y, {p[0], p[1], p[2], p[3]});
        }
    PaintCanvas canvas;
    ASSERT_TRUE(canvas.Open(page, kTollerance, false));
    canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
    canvas.paintMaterial().SetColor("_Color", Color{0.2f, 0.5f, 0.9f, 1});
    // One mask, the background's, serves all the stamps below.
    canvas.ChooseMask(1, 1);
    struct Case {
        float x, y, size;
    };
    int changed = 0;
    // The positions include fractions and an edge. For 33.2 with size 25 the corner is 20.7, which
    // snaps to 20.75; for 3 with size 40 the quad starts at -17 and hangs off the page.
    for (const Case c : {Case{60.5f, 80.5f, 70}, Case{33.2f, 41.7f, 25}, Case{500.0f, 1300.0f, 40}, Case{3.0f, 3.0f, 40}}) {
        SCOPED_TRACE(::testing::Message() << "stamp " << c.size << " at " << c.x << "," << c.y);
        const auto before = canvas.DrawRenderer()->ColorBuffer().GetPixels32();
        engine::render::RenderTexture drawn(page.width(), page.height());
        // Both draws start from the same picture, so any difference comes from this stamp alone.
        drawn.ColorBuffer().SetPixels32(before);
        canvas.paintMaterial().SetInt("_PaintMode", PaintShader::Stamp);
        // The quad with its corner on the nearest eighth of a pixel, where the canvas puts it.
        const auto quad = engine::render::Mesh::Quad(
            {StampShapes::Snap(c.x - c.size / 2), StampShapes::Snap(c.y - c.size / 2), c.size, c.size});
        engine::render::Graphics::DrawMeshNow(quad, engine::core::Matrix4x4::Identity(), canvas.paintMaterial(), drawn);
        canvas.Stamp(c.x, c.y, c.size);
        const auto ours = canvas.DrawRenderer()->ColorBuffer().GetPixels32();
        const auto theirs = drawn.ColorBuffer().GetPixels32();
        for (std::size_t i = 0; i < ours.size(); ++i) {
            // Changes are added up over all four stamps, so a stamp that falls partly on lines or
            // off the page may contribute little.
            changed += ours[i] != before[i];
            // The difference is taken per channel, and up to two steps out of 255 are accepted for
            // rounding at the soft rim.
            ASSERT_LE(std::abs(ours[i].r - theirs[i].r), 2) << "pixel " << i % page.width() << "," << i / page.width();
            ASSERT_LE(std::abs(ours[i].g - theirs[i].g), 2);
            ASSERT_LE(std::abs(ours[i].b - theirs[i].b), 2);
        }
        // The reference becomes the canvas's picture, so small differences do not add up from one
        // stamp to the next.
        canvas.DrawRenderer()->ColorBuffer().SetPixels32(theirs);
    }
    // Two canvases that both painted nothing would agree perfectly; this rules that out.
    EXPECT_GT(changed, 2000);
}

// On a real page the line's rim is anti-aliased grey. A fill must color the light part of the
// rim too (multiplied with the line) instead of leaving a light halo between paint and line.
TEST(PaintCanvasRealPage, NoLightSeamBetweenAFillAndTheLine) {
    const std::string path = std::string(COLORWOOD_RESOURCES_DIR) + "/Origine/Animals/bee.png";
    const auto bytes = engine::io::File::ReadAllBytes(path);
    ASSERT_TRUE(bytes) << path;
    const auto image = engine::io::PngCodec::Decode(*bytes, engine::io::kSavedPicturePixels);
    ASSERT_TRUE(image);
    Texture2D page(image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* p = &image->rgba[(static_cast<std::size_t>(image->height - 1 - y) * image->width + x) * 4];
            page.SetPixel32(x, y, {p[0], p[1], p[2], p[3]});
        }
    PaintCanvas canvas;
    ASSERT_TRUE(canvas.Open(page, kTollerance, false));
    // Half blue comes to at most 128 in the picture, the limit used for light pixels below.
    canvas.paintMaterial().SetColor("_Color", Color{0, 0, 0.5f, 1});
    // The background: pixel (1, 1) is paper on every page.
    canvas.ChooseMask(1, 1);
    canvas.Fill();
    const auto mask = canvas.FinalTex()->GetPixels32();
    const auto picture = canvas.DrawRenderer()->ColorBuffer().GetPixels32();
    const auto line = page.GetPixels32();
    const int w = page.width();
    const int h = page.height();
    int softInRegion = 0;
    int light = 0;
    // The outermost pixels are left out because the loop reads all four neighbors of each pixel.
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(x + y * w);
            const bool inRegion = mask[i] == kWhite;
            // Pixels that touch the region from outside are checked as well, since a halo would
            // lie just between the mask's edge and the dark line.
            const bool nextToRegion = mask[i - 1] == kWhite || mask[i + 1] == kWhite ||
                                      mask[i - static_cast<std::size_t>(w)] == kWhite ||
                                      mask[i + static_cast<std::size_t>(w)] == kWhite;
            if (!inRegion && !nextToRegion) continue;
            // Paper is 255, so a lower red value inside the region marks a grey rim pixel that the
            // mask took in.
            if (inRegion && line[i].r < 250) ++softInRegion;
            const Color32 p = picture[i];
            // Multiplying by the line can only darken the paint: grey 200 under half blue gives
            // about 100. Anything above 128 in its brightest channel has therefore not been fully
            // painted.
            if (std::max({p.r, p.g, p.b}) > 128) ++light;
        }
    }
    // On a page with hard-edged lines the seam check would pass without testing anything, so a
    // soft rim has to be present.
    EXPECT_GT(softInRegion, 100) << "the page's lines have a soft rim inside the region";
    EXPECT_EQ(light, 0) << "pixels lighter than the paint between the paint and the line";
}

}  // namespace
}  // namespace colorwood
