/*
 * Checks ViewWindow::Of, which takes a picture's rectangle, the view's centre and a scale, and
 * returns where the visible part is drawn and which part of the texture it shows. A scale below 1
 * zooms in, above 1 zooms out.
 */
#include "app_shell/camera/ViewWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace colorwood {
namespace {

using engine::core::Rect;

void ExpectRect(Rect actual, Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-4) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-4) << what;
}

TEST(ViewWindow, ThePartOfThePictureInView) {
    const Rect picture{-100, -50, 200, 100};
    // For the right edge, the view is 100 wide around x = 50 and covers 0 to 100, the picture's
    // right half, hence uv from 0.5. Moved to -100 at scale 1 it covers -200 to 0, so the left
    // half is drawn in the right half of the area.
    struct Case {
        const char* what;
        engine::core::Vector2 centre;
        float scale;
        Rect shown, uv;
    } cases[] = {
        {"at rest", {0, 0}, 1, picture, {0, 0, 1, 1}},
        {"zoom 2 at the centre", {0, 0}, 0.5f, picture, {0.25f, 0.25f, 0.5f, 0.5f}},
        {"zoom 2 on the right edge", {50, 0}, 0.5f, picture, {0.5f, 0.25f, 0.5f, 0.5f}},
        {"zoomed out: smaller, whole", {0, 0}, 2, {-50, -25, 100, 50}, {0, 0, 1, 1}},
        {"moved half off to the left", {-100, 0}, 1, {0, -50, 100, 100}, {0, 0, 0.5f, 1}},
        {"not a scale: at rest", {30, 0}, NAN, picture, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const ViewWindow window = ViewWindow::Of(picture, c.centre, c.scale);
        ASSERT_TRUE(window.visible) << c.what;
        ExpectRect(window.shown, c.shown, c.what);
        ExpectRect(window.uv, c.uv, c.what);
    }
}

TEST(ViewWindow, NothingShownWhenThePictureIsOutOfViewOrEmpty) {
    // At scale 1 the view spans x from 400 to 600, beyond the picture's right edge at 100.
    EXPECT_FALSE(ViewWindow::Of({-100, -50, 200, 100}, {500, 0}, 1).visible);
    EXPECT_FALSE(ViewWindow::Of({0, 0, 0, 100}, {0, 0}, 1).visible);
}

}  // namespace
}  // namespace colorwood
