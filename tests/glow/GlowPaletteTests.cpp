/*
 * Compares the button palette and the HSB conversion with colors worked out by hand. GlowPalette
 * spreads hues at saturation 0.8 and brightness 1 and ends with black and white, so its tests
 * build the wanted hues with GlowHSBColor, whose own ranges the last test checks against literal
 * values.
 */
#include "glow/GlowPalette.h"

#include <gtest/gtest.h>

#include <cmath>

#include "glow/GlowHSBColor.h"

namespace colorwood::glow {
namespace {

// Colors are floats from a conversion, so each channel may be off by 1e-5; the text tells which
// color failed.
void ExpectColor(engine::core::Color got, engine::core::Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

TEST(GlowPaletteTest, TenButtonsAreHuesInStepsOf36ThenBlackAndWhite) {
    const std::vector<engine::core::Color> colors = GlowPalette::Colors(10);
    ASSERT_EQ(colors.size(), 10u);
    EXPECT_EQ(GlowPalette::HueStep(10), 36);
    for (int a = 0; a < 8; ++a) {
        ExpectColor(colors[a], GlowHSBColor(36.0f * a, 0.8f, 1.0f).ToColor(), "index " + std::to_string(a));
    }
    ExpectColor(colors[0], {1.0f, 0.2f, 0.2f, 1.0f}, "hue 0");
    // Hue 252 lies 12 of 60 degrees past blue: the lowest channel is 1 - 0.8 = 0.2 and red is 0.2
    // + 0.8 * 12 / 60 = 0.36.
    ExpectColor(colors[7], {0.36f, 0.2f, 1.0f, 1.0f}, "hue 252");
    ExpectColor(colors[8], {0, 0, 0, 1}, "black");
    ExpectColor(colors[9], {1, 1, 1, 1}, "white");
}

TEST(GlowPaletteTest, TheStepIsAWholeNumberOfDegreesAndACountOfZeroIsSafe) {
    // 360 / 7 is 51.43, cut to 51, so index 4 has hue 4 * 51 = 204.
    EXPECT_EQ(GlowPalette::HueStep(7), 51);
    const std::vector<engine::core::Color> seven = GlowPalette::Colors(7);
    ASSERT_EQ(seven.size(), 7u);
    ExpectColor(seven[4], GlowHSBColor(204.0f, 0.8f, 1.0f).ToColor(), "hue 204");
    EXPECT_EQ(GlowPalette::HueStep(0), 0);
    EXPECT_TRUE(GlowPalette::Colors(0).empty());
    EXPECT_TRUE(GlowPalette::Colors(-3).empty());
    ASSERT_EQ(GlowPalette::Colors(1).size(), 1u);
    ExpectColor(GlowPalette::Colors(1)[0], {1, 1, 1, 1}, "a lone button is white");
}

TEST(GlowHSBColorTest, HueRangesFollowTheTable) {
    struct Case {
        float h;
        engine::core::Color want;
    };
    // s = 0.5, b = 1: max 1, dif 0.5, min 0.5.
    for (const Case& c : {Case{30, {1, 0.75f, 0.5f, 1}}, Case{90, {0.75f, 1, 0.5f, 1}},
                          Case{150, {0.5f, 1, 0.75f, 1}}, Case{210, {0.5f, 0.75f, 1, 1}},
                          Case{270, {0.75f, 0.5f, 1, 1}}, Case{330, {1, 0.5f, 0.75f, 1}},
                          Case{360, {1, 0.5f, 0.5f, 1}}, Case{400, {0, 0, 0, 1}}}) {
        ExpectColor(GlowHSBColor(c.h, 0.5f, 1.0f).ToColor(), c.want, "hue " + std::to_string(c.h));
    }
    ExpectColor(GlowHSBColor(120, 0.0f, 0.4f, 0.5f).ToColor(), {0.4f, 0.4f, 0.4f, 0.5f}, "grey");
    // A NaN hue still gives a defined color: hue 0.
    ExpectColor(GlowHSBColor(std::nanf(""), 0.8f, 1.0f).ToColor(), {1.0f, 0.2f, 0.2f, 1.0f}, "NaN hue");
}

}  // namespace
}  // namespace colorwood::glow
