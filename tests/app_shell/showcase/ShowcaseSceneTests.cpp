#include "app_shell/showcase/ShowcaseScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_shell/showcase/ShowcaseController.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace colorwood {
namespace {

namespace fs = std::filesystem;
using engine::core::GameObject;
using engine::headless::HeadlessBackend;

// Boots the showcase on a small portrait screen, as a script would.
class ShowcaseScene : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("colorwood-showcase-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine::RuntimeSettings settings;
        settings.width = 540;
        settings.height = 960;
        settings.seed = 1;
        settings.dataDir = dir.string();
        backend = std::make_unique<HeadlessBackend>(settings);
        engine::core::SceneManager::Register(kShowcaseSceneName, BuildShowcaseScene);
        engine::core::SceneManager::LoadScene(kShowcaseSceneName);
        backend->RunFrames(2);
    }
    void TearDown() override {
        backend.reset();
        fs::remove_all(dir);
    }

    template <class T>
    T* Get(const char* name) {
        const auto object = GameObject::Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    fs::path dir;
    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(ShowcaseScene, ButtonsCountTheirPresses) {
    ASSERT_TRUE(backend->Tap("RedButton"));
    ASSERT_TRUE(backend->Tap("YellowButton"));
    ASSERT_TRUE(backend->Tap("RedButton"));
    EXPECT_EQ(engine::prefs::Prefs::GetInt("ShowcaseClicks"), 3);
    EXPECT_EQ(Get<ShowcaseController>("ShowcaseCanvas")->clicks(), 3);
}

TEST_F(ShowcaseScene, TheToggleGroupKeepsExactlyOneOn) {
    auto* small = Get<engine::ui::Toggle>("SmallToggle");
    auto* large = Get<engine::ui::Toggle>("LargeToggle");
    ASSERT_TRUE(small && large);
    EXPECT_TRUE(small->isOn());
    ASSERT_TRUE(backend->Tap("LargeToggle"));
    EXPECT_TRUE(large->isOn());
    EXPECT_FALSE(small->isOn());
    // Tapping the one that is on does not switch the group off.
    ASSERT_TRUE(backend->Tap("LargeToggle"));
    EXPECT_TRUE(large->isOn());
    EXPECT_EQ(engine::prefs::Prefs::GetString("ShowcaseToggle"), "LargeToggle");
}

TEST_F(ShowcaseScene, DraggingTheScrollViewUpShowsLaterCells) {
    auto* scroll = Get<engine::ui::ScrollRect>("ScrollView");
    ASSERT_NE(scroll, nullptr);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top
    const auto centre = backend->ScreenCentreOf("ScrollView");
    ASSERT_TRUE(centre);
    backend->PointerDown({centre->x, centre->y - 120});
    for (int i = 1; i <= 20; ++i) {
        backend->RunFrames(1);
        backend->PointerMove({centre->x, centre->y - 120 + i * 12.0f});
    }
    backend->RunFrames(1);
    backend->PointerUp({centre->x, centre->y + 120});
    backend->RunSeconds(2.0);
    const float position = scroll->verticalNormalizedPosition();
    EXPECT_LT(position, 0.9f);
    EXPECT_GE(position, 0.0f);
    // A cell that was below the viewport can now be tapped.
    ASSERT_TRUE(backend->Tap("Cell31"));
    EXPECT_EQ(engine::prefs::Prefs::GetInt("ShowcaseCell"), 31);
}

TEST_F(ShowcaseScene, TheFillImageIsTweenedBackAndForth) {
    auto* fill = Get<engine::ui::Image>("FillImage");
    ASSERT_NE(fill, nullptr);
    backend->RunSeconds(1.0);
    const float rising = fill->fillAmount();
    EXPECT_GT(rising, 0.2f);
    EXPECT_LT(rising, 0.8f);
    backend->RunSeconds(1.0);
    EXPECT_NEAR(fill->fillAmount(), 1.0f, 0.02f);
    // On the way back the fill retraces its path: a second after the top it is where it was a
    // second before it, give or take the two frames the scene had run before the test looked.
    backend->RunSeconds(0.5);
    const float falling = fill->fillAmount();
    backend->RunSeconds(0.5);
    EXPECT_LT(fill->fillAmount(), falling);
    EXPECT_NEAR(fill->fillAmount(), rising, 0.1f);
}

TEST_F(ShowcaseScene, OnlyTheLinkWordsOfATextFollowTheLink) {
    engine::core::LogCapture log;
    auto tapAt = [&](engine::core::Vector2 at) {
        backend->PointerDown(at);
        backend->RunFrames(1);
        backend->PointerUp(at);
        backend->RunFrames(1);
    };
    // The bottom line reads "Made with love: about us"; on this 540-pixel screen "Made" starts
    // near x = 140 and "about us" sits around x = 333, 16 pixels up.
    tapAt({150, 16});
    EXPECT_FALSE(log.Contains("followed"));
    tapAt({333, 16});
    EXPECT_TRUE(log.Contains("Showcase: link about followed"));
}

TEST_F(ShowcaseScene, TheMaskedPanelClipsItsSun) {
    // The sun is bigger than its panel: just outside the panel's corner the background shows.
    const auto panel = backend->ScreenCentreOf("MaskedPanel");
    ASSERT_TRUE(panel);
    backend->RunFrames(1);
    const auto& frame = engine::render::Screen::Framebuffer().ColorBuffer();
    // The panel is 260 canvas units (130 pixels here) wide.
    const auto inside = frame.GetPixel32(static_cast<int>(panel->x) + 60, static_cast<int>(panel->y) + 60);
    const auto outside = frame.GetPixel32(static_cast<int>(panel->x) + 70, static_cast<int>(panel->y) + 70);
    EXPECT_EQ(inside.b, 60) << "the sun shows inside the panel";
    EXPECT_EQ(outside.r, 255);
    EXPECT_EQ(outside.g, 248) << "the background shows outside the panel";
}

}  // namespace
}  // namespace colorwood
