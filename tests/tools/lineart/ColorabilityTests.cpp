#include <gtest/gtest.h>

#include "tools/lineart/Colorability.h"

namespace tools::lineart {
namespace {

// A white page of w x h with walls drawn by the caller.
Raster Paper(int w, int h) {
    Raster page(w, h);
    for (std::size_t i = 0; i < page.rgba.size(); ++i) page.rgba[i] = 255;
    return page;
}
void Ink(Raster& page, int x, int y, std::uint8_t level = 0) {
    std::uint8_t* p = page.At(x, y);
    p[0] = p[1] = p[2] = level;
}
// A closed square outline with its top-left corner at (x, y) and side n (inside n - 2).
void Box(Raster& page, int x, int y, int n) {
    for (int i = 0; i < n; ++i) {
        Ink(page, x + i, y);
        Ink(page, x + i, y + n - 1);
        Ink(page, x, y + i);
        Ink(page, x + n - 1, y + i);
    }
}

TEST(Colorability, CountsRegionsAndSpecksAsTheFillSeesThem) {
    Raster page = Paper(120, 120);
    Box(page, 2, 2, 60);  // a big region (58 x 58)
    struct Case {
        int specks;
        bool passes;
    };
    // Small boxes with 8 x 8 insides (64 pixels): specks.
    for (const Case c : {Case{0, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.specks);
        Raster withSpecks = page;
        for (int i = 0; i < c.specks; ++i) Box(withSpecks, 70 + (i % 4) * 12, 70 + (i / 4) * 12, 10);
        const Colorability::Report report = Colorability::Check(withSpecks);
        EXPECT_EQ(report.regions, 2 + c.specks);
        EXPECT_EQ(report.specks, c.specks);
        EXPECT_EQ(report.Passes(), c.passes) << report.Describe();
    }
}

TEST(Colorability, GreyAboveTheThresholdIsPaperAndCornersDoNotConnect) {
    Raster page = Paper(60, 60);
    // A grey line lighter than the threshold does not close anything.
    for (int i = 0; i < 60; ++i) Ink(page, 30, i, 150);
    EXPECT_EQ(Colorability::Check(page).regions, 1);
    // A diagonal staircase of dark pixels closes a region, as the fill's 4-neighbourhood does.
    for (int i = 0; i < 60; ++i) Ink(page, i, i, 40);
    const Colorability::Report report = Colorability::Check(page);
    EXPECT_EQ(report.regions, 2);
    EXPECT_EQ(report.specks, 0);
    EXPECT_TRUE(report.Passes());
    EXPECT_FALSE(Colorability::Check(Paper(60, 60)).Passes()) << "one region is nothing to color";
}

}  // namespace
}  // namespace tools::lineart
