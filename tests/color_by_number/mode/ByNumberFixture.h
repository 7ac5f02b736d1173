#pragma once

#include <string>

#include "color_by_number/mode/ColoringManager.h"
#include "color_by_number/mode/InstanceInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/ui/RectTransform.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood::bynumber::testing {

// The app launched, the parents' welcome read; helpers to open the gallery and a picture and
// to tap the board where a picture pixel lies.
class ByNumberTest : public testing_spine::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        InstanceInfo::Reset();
    }
    void TearDown() override {
        InstanceInfo::Reset();
        SpineTest::TearDown();
    }

    void OpenGallery() {
        Launch();
        ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
        backend->RunSeconds(0.5);
        ASSERT_TRUE(backend->Tap("ColorByNumberButton"));
        ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
        backend->RunSeconds(1.0);
    }

    // Opens the picture through its gallery tile and waits for the board to be playable.
    void OpenBoard(const std::string& tab, const std::string& tile) {
        OpenGallery();
        ASSERT_TRUE(backend->Tap(tab));
        backend->RunSeconds(0.3);
        ASSERT_TRUE(backend->Tap(tile));
        ASSERT_TRUE(RunUntilScene("MiniColoringNumber"));
        for (int i = 0; i < 300 && board() && board()->state() == ColoringManager::BoardState::Loading; ++i) {
            backend->RunFrames(1);
        }
        ASSERT_TRUE(board());
        backend->RunSeconds(0.5);
    }

    ColoringManager* board() const { return ColoringManager::instance.Get(); }

    // The screen point over picture pixel (px, py), at the start zoom.
    engine::core::Vector2 ScreenPointOf(float px, float py) {
        const auto centre = backend->ScreenCentreOf("BaseLayer");
        EXPECT_TRUE(centre);
        if (!centre) return {};
        const ShapesData& level = *board()->shapesData;
        const float side = 1000.0f * float(engine::input::Screen::height()) / 1920.0f;
        return {centre->x + ((px + 0.5f) / float(level.imageWidth) - 0.5f) * side,
                centre->y + ((py + 0.5f) / float(level.imageHeight) - 0.5f) * side};
    }

    // Presses and releases on the board over picture pixel (px, py), at the start zoom.
    void TapPicture(float px, float py) {
        const engine::core::Vector2 at = ScreenPointOf(px, py);
        backend->PointerDown(at);
        backend->RunFrames(1);
        backend->PointerUp(at);
        backend->RunFrames(2);
    }
    void TapShape(int k) {
        const Shape& shape = board()->shapesData->shapes[std::size_t(k)];
        TapPicture(float(shape.numberX), float(shape.numberY));
    }
};

}  // namespace colorwood::bynumber::testing
