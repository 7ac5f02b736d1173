#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app_shell/services/Globale.h"
#include "coloring_book/DrawManager.h"
#include "platform/core/Math.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood::testing_coloring {

// The app on the harness's 540 x 960 screen (half the reference: one screen pixel is two
// picture pixels), with a coloring page to open through the scene switch.
class ColoringPageTest : public testing_spine::SpineTest {
protected:
    // Opens page `page` of category `category` and waits until its canvas is ready.
    void OpenPage(int category, int page) {
        Globale::SelectedCategoryID = category;
        Globale::SelectedImageID = page;
        engine::AppRuntime::SwitchScene("Coloring");
        ASSERT_TRUE(RunUntilScene("Coloring"));
        for (int i = 0; i < 240 && !(DrawManager::instance && DrawManager::instance->StarDrawing); ++i)
            backend->RunFrames(1);
        ASSERT_TRUE(DrawManager::instance && DrawManager::instance->StarDrawing) << "the page never opened";
    }
    DrawManager& Canvas() { return *DrawManager::instance; }
    std::vector<engine::core::Color32> Picture() {
        return Canvas().canvas().DrawRenderer()->ColorBuffer().GetPixels32();
    }
    int W() { return Canvas().canvas().width(); }
    int H() { return Canvas().canvas().height(); }
};

}  // namespace colorwood::testing_coloring
