#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_shell/services/ImageManager.h"
#include "coins/CoinsManager.h"
#include "coloring_book/ActionBurst.h"
#include "coloring_book/CameraZoom.h"
#include "coloring_book/CanvasManager.h"
#include "coloring_book/ColorPalette.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/SelectPattern.h"
#include "coloring_book/SelectSticker.h"
#include "coloring_book/SelectionRing.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/coloring_book/ColoringPageTest.h"

namespace colorwood {
namespace {

using engine::core::Color;
using engine::core::Color32;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::ui::RectTransform;
using engine::ui::Toggle;
using Pixels = std::vector<Color32>;

constexpr Color32 kPaper{255, 255, 255, 255};

// The coloring book's tool panel as a child uses it: the brush sizes, the picked items' rings
// and the burst after each action, on the harness's 540 x 960 screen.
class ToolPanel : public testing_coloring::ColoringPageTest {
protected:
    void Open(int category, int page) {
        Launch();
        OpenPage(category, page);
        backend->RunSeconds(0.5);  // the loading overlay goes, the list's glide ends
        backend->TakeStartedSounds();
    }

    // The screen point over picture pixel (x, y).
    Vector2 Screen(int x, int y) {
        const auto* area = Canvas()._CustomSize.Get();
        const auto world = area->localToWorldMatrix().MultiplyPoint(
            {static_cast<float>(x) + 0.5f - W() * 0.5f, static_cast<float>(y) + 0.5f - H() * 0.5f, 0});
        return {world.x, world.y};
    }
    void TapPicture(int x, int y) {
        backend->PointerDown(Screen(x, y));
        backend->RunFrames(1);
        backend->PointerUp(Screen(x, y));
        backend->RunFrames(2);
    }
    void Stroke(int x0, int x1, int y) {
        backend->PointerDown(Screen(x0, y));
        backend->RunFrames(1);
        for (int step = 1; step <= 12; ++step) {
            backend->PointerMove(Screen(x0 + step * (x1 - x0) / 12, y));
            backend->RunFrames(1);
        }
        backend->PointerUp(Screen(x1, y));
        backend->RunFrames(2);
    }
    void Tap(const std::string& name) {
        ASSERT_TRUE(backend->Tap(name)) << name << " is not on the screen";
        backend->RunSeconds(0.3);
    }
    bool Played(const std::vector<std::string>& sounds, const std::string& clip) {
        return std::find(sounds.begin(), sounds.end(), clip) != sounds.end();
    }
    static RectTransform* Rect(const std::string& path) {
        const Ref<GameObject> object = GameObject::FindIncludingInactive(path);
        return object ? object->GetComponent<RectTransform>() : nullptr;
    }
    static Toggle* ToggleOf(const std::string& path) {
        const Ref<GameObject> object = GameObject::FindIncludingInactive(path);
        return object ? object->GetComponent<Toggle>() : nullptr;
    }
};

TEST_F(ToolPanel, TheThreeSizeTogglesGiveTheirSizesAndStampsOfThoseSizes) {
    Open(0, 0);  // the first page of a category: stamps are not held to a region
    const char* names[] = {"BrushSizePanel/BrushSize25", "BrushSizePanel/BrushSize40", "BrushSizePanel/BrushSize70"};
    auto checked = [&] {
        std::string on;
        for (const char* name : names) on += ToggleOf(name)->isOn() ? "1" : "0";
        return on;
    };
    ASSERT_EQ(Rect("BrushSizePanel")->gameObject()->childCount(), 3);
    EXPECT_EQ(checked(), "001") << "the first brush size is 70";
    EXPECT_EQ(Canvas().playMode, DrawManager::PlayMode::Fill);
    Tap("Color_4");  // a dark green on the white paper

    struct Case {
        int size;
        const char* name;
        const char* checked;
        int x;  // where the stamp goes, on the paper at the bottom of the page
    };
    const Case cases[] = {{40, names[1], "010", 80}, {25, names[0], "100", 200}, {70, names[2], "001", 330}};
    const Pixels line = Canvas().canvas().MaskTex()->GetPixels32();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool fromFill = Canvas().playMode == DrawManager::PlayMode::Fill;
        Tap(c.name);
        const auto sounds = backend->TakeStartedSounds();
        EXPECT_EQ(Canvas().playMode, DrawManager::PlayMode::Paint) << "a size is a brush";
        EXPECT_TRUE(Played(sounds, fromFill ? "BrushMode" : "onClickSound2"));
        EXPECT_EQ(Canvas()._BrushSize, c.size);
        EXPECT_EQ(Canvas()._OldBrushSize, c.size);
        EXPECT_EQ(checked(), c.checked);

        const int y = 60;
        for (int py = y - c.size / 2 - 2; py <= y + c.size / 2 + 2; ++py)
            for (int px = c.x - c.size / 2 - 2; px <= c.x + c.size / 2 + 2; ++px)
                ASSERT_EQ(line[static_cast<std::size_t>(px + py * W())], kPaper)
                    << "the stamp's place is plain paper at " << px << "," << py;
        const Pixels before = Picture();
        TapPicture(c.x, y);
        const Pixels after = Picture();
        int left = W(), right = -1, bottom = H(), top = -1;
        for (int py = 0; py < H(); ++py)
            for (int px = 0; px < W(); ++px) {
                const auto i = static_cast<std::size_t>(px + py * W());
                if (after[i] == before[i]) continue;
                left = std::min(left, px);
                right = std::max(right, px);
                bottom = std::min(bottom, py);
                top = std::max(top, py);
            }
        ASSERT_GE(right, 0) << "the tap stamped nothing";
        EXPECT_NEAR(right - left + 1, c.size, 1);
        EXPECT_NEAR(top - bottom + 1, c.size, 1);
        EXPECT_NEAR((left + right) / 2, c.x, 1);
    }

    // The size button's stepping moves the check with it.
    Canvas().SizeValue();
    EXPECT_EQ(Canvas()._BrushSize, 25);
    EXPECT_EQ(checked(), "100");
    // A tap on the checked size changes nothing and is quiet.
    backend->TakeStartedSounds();
    Tap(names[0]);
    EXPECT_FALSE(Played(backend->TakeStartedSounds(), "onClickSound2"));
    EXPECT_EQ(checked(), "100");
    // The fill tool keeps the size for the brush's return; its own stepping is ignored.
    Tap("fillToggle");
    Canvas().SizeValue();
    EXPECT_EQ(checked(), "100");
    Tap("BrushToggle");
    EXPECT_EQ(Canvas()._BrushSize, 25);
    // From the sticker tool a size brings the brush too.
    Tap("StickerToggle");
    ASSERT_EQ(Canvas().playMode, DrawManager::PlayMode::Sticker);
    Tap(names[1]);
    EXPECT_EQ(Canvas().playMode, DrawManager::PlayMode::Paint);
    EXPECT_EQ(Canvas()._BrushSize, 40);
    EXPECT_TRUE(ToggleOf("BrushToggle")->isOn());
    // In the zoom mode a size brings the painting back.
    Tap("ZoomButton");
    ASSERT_EQ(Canvas().mode, DrawManager::Mode::Zoom);
    Tap(names[2]);
    EXPECT_EQ(Canvas().mode, DrawManager::Mode::Draw);
    EXPECT_EQ(Canvas()._BrushSize, 70);
}

TEST_F(ToolPanel, OneRingPerListFollowsThePick) {
    Open(0, 1);
    // The ring stands where the picked item is, the picked item's toggle is the one on, and
    // its list has one ring.
    auto expectRingAround = [&](const std::string& list, const std::string& item) {
        SCOPED_TRACE(list + "/" + item);
        RectTransform* ring = Rect(list + "/SelectionRing");
        ASSERT_TRUE(ring);
        EXPECT_TRUE(ring->gameObject()->activeInHierarchy());
        EXPECT_EQ(ring->anchoredPosition(), Rect(list + "/" + item)->anchoredPosition());
        GameObject* parent = Rect(list)->gameObject();
        int rings = 0;
        for (int i = 0; i < parent->childCount(); ++i) rings += parent->GetChild(i)->name() == "SelectionRing";
        EXPECT_EQ(rings, 1);
        EXPECT_EQ(ring->gameObject()->GetSiblingIndex(), 0) << "drawn behind the items";
        if (auto* group = parent->GetComponent<engine::ui::ToggleGroup>()) {
            const auto on = group->ActiveToggles();
            if (ToggleOf(list + "/" + item)) {
                ASSERT_EQ(on.size(), 1u);
                EXPECT_EQ(on[0], ToggleOf(list + "/" + item));
            } else {
                EXPECT_TRUE(on.empty()) << "sticker buttons are no toggles";
            }
        }
    };
    expectRingAround("ColorsParent", "Color_0");  // the page opens with the first color
    Tap("Color_3");
    expectRingAround("ColorsParent", "Color_3");
    // The list glides to bring the picked color to its start; the next one is still in view.
    Tap("Color_5");
    expectRingAround("ColorsParent", "Color_5");

    Tap("PatternToggle");
    expectRingAround("PatternParent", "Pattern_0");
    Tap("Pattern_2");
    expectRingAround("PatternParent", "Pattern_2");
    EXPECT_EQ(CanvasManager::instance->SelectedPattern.Get(),
              GameObject::FindIncludingInactive("Pattern_2")->GetComponent<SelectPattern>());
    // A pattern for sale asks for coins; until they are paid the ring stays on the pattern in use.
    ASSERT_TRUE(ImageManager::instance->patterns[6].LockedByCoins);
    CoinsManager::instance->CurrentScore = 0;
    Tap("Pattern_6");
    EXPECT_TRUE(CoinsManager::instance->action) << "the sale waits for coins";
    expectRingAround("PatternParent", "Pattern_2");
    CoinsManager::instance->CloseGetScorePanel();
    backend->RunSeconds(0.5);

    Tap("StickerToggle");
    expectRingAround("StickerParent", "Sticker_0");
    Tap("Sticker_3");
    expectRingAround("StickerParent", "Sticker_3");
    EXPECT_EQ(Rect("StickerParent/Sticker_3")->anchoredPosition().y,
              Rect("StickerParent/Sticker_0")->anchoredPosition().y + SelectSticker::kRaise)
        << "the ring rises with the picked sticker";
    // Back to the colors: their ring is where it was.
    Tap("BrushToggle");
    expectRingAround("ColorsParent", "Color_5");

    if (const char* shots = std::getenv("COLORWOOD_SHOTS_DIR")) {
        std::string error;
        EXPECT_TRUE(backend->SaveScreenshot(std::string(shots) + "/tool_panel.png", error)) << error;
    }
}

TEST_F(ToolPanel, ABurstFollowsEachActionInItsColorOneAtATime) {
    Open(0, 1);
    const auto colors = ColorPalette::Colors();
    const auto* mainCanvas = Rect("MainCanvas")->gameObject()->GetComponent<engine::ui::Canvas>();
    auto burst = [&]() -> engine::fx::ParticleSystem* {
        return Canvas().effectObject ? Canvas().effectObject->GetComponent<engine::fx::ParticleSystem>() : nullptr;
    };
    EXPECT_FALSE(Canvas().effectObject) << "no burst before an action";

    // A fill: at the release, in the picked color, over the main canvas, one canvas unit a unit.
    Tap("Color_3");
    backend->PointerDown(Screen(W() / 2, 150));
    backend->RunFrames(1);
    EXPECT_FALSE(Canvas().effectObject) << "the fill's burst comes with the release";
    backend->PointerUp(Screen(W() / 2, 150));
    backend->RunFrames(2);
    ASSERT_TRUE(burst());
    const Ref<GameObject> first = Canvas().effectObject;
    EXPECT_EQ(Color32::FromColor(burst()->startColorMin), colors[3].color);
    EXPECT_EQ(burst()->startColorMin, burst()->startColorMax);
    EXPECT_GT(burst()->particleCount(), 0);
    EXPECT_TRUE(burst()->IsScreenOverlay());
    EXPECT_GT(burst()->sortingOrder, mainCanvas->sortingOrder) << "drawn over the picture";
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, mainCanvas->scaleFactor()) << "no zoom: the template scale";
    const auto at = first->transform()->position();
    EXPECT_NEAR(at.x, Screen(W() / 2, 150).x, 0.01f);
    EXPECT_NEAR(at.y, Screen(W() / 2, 150).y, 0.01f);
    if (const char* shots = std::getenv("COLORWOOD_SHOTS_DIR")) {
        backend->RunFrames(15);
        std::string error;
        EXPECT_TRUE(backend->SaveScreenshot(std::string(shots) + "/burst.png", error)) << error;
    }

    // A brush stroke replaces it.
    Tap("BrushToggle");
    Tap("Color_6");
    Stroke(10, 200, 30);
    ASSERT_TRUE(burst());
    EXPECT_FALSE(first) << "the previous burst is gone";
    EXPECT_EQ(Color32::FromColor(burst()->startColorMin), colors[6].color);

    // A sticker: with the touch down, in the color of the sticker's centre.
    Tap("StickerToggle");
    const Ref<GameObject> brushBurst = Canvas().effectObject;
    const auto sticker = CanvasManager::instance->SelectedSticker->texture;
    ASSERT_TRUE(sticker);
    Color centre = sticker->GetPixel(sticker->width() / 2, sticker->height() / 2);
    ASSERT_GE(centre.a, 0.5f) << "the first sticker has an opaque centre";
    centre.a = 1;
    backend->PointerDown(Screen(W() / 2, H() / 2));
    backend->RunFrames(2);
    ASSERT_TRUE(burst());
    EXPECT_FALSE(brushBurst);
    EXPECT_EQ(Color32::FromColor(burst()->startColorMin), Color32::FromColor(centre));
    if (const char* shots = std::getenv("COLORWOOD_SHOTS_DIR")) {
        backend->RunFrames(15);
        std::string error;
        EXPECT_TRUE(backend->SaveScreenshot(std::string(shots) + "/burst_sticker.png", error)) << error;
    }
    backend->PointerUp(Screen(W() / 2, H() / 2));
    backend->RunFrames(2);

    // A pattern stroke: the pattern's centre.
    Tap("PatternToggle");
    const auto pattern = CanvasManager::instance->SelectedPattern->texture;
    Color middle = pattern->GetPixel(pattern->width() / 2, pattern->height() / 2);
    middle.a = 1;
    Stroke(10, 200, 30);
    ASSERT_TRUE(burst());
    if (pattern->GetPixel(pattern->width() / 2, pattern->height() / 2).a >= 0.5f)
        EXPECT_EQ(Color32::FromColor(burst()->startColorMin), Color32::FromColor(middle));
    else
        EXPECT_EQ(burst()->startColorMin, Canvas()._color) << "a see-through centre takes the current color";

    // A burst lives 1.5 seconds.
    const Ref<GameObject> last = Canvas().effectObject;
    backend->RunSeconds(1.3);
    EXPECT_TRUE(last);
    backend->RunSeconds(0.3);
    EXPECT_FALSE(last);
    EXPECT_FALSE(Canvas().effectObject);
}

TEST_F(ToolPanel, TheBurstKeepsItsSizeOnScreenAtAnyZoom) {
    Open(0, 1);
    const auto* mainCanvas = Rect("MainCanvas")->gameObject()->GetComponent<engine::ui::Canvas>();
    TapPicture(4, 4);
    ASSERT_TRUE(Canvas().effectObject);
    EXPECT_FLOAT_EQ(Canvas().effectObject->transform()->localScale().x, mainCanvas->scaleFactor());

    // Zoomed in twice, the burst is drawn over the screen as large as before.
    CameraZoom::currentOrthographicSize = CameraZoom::initialOrthographicSize * 0.5f;
    backend->RunSeconds(1.0);
    ASSERT_LT(Canvas().ViewSize(), CameraZoom::initialOrthographicSize * 0.6f);
    TapPicture(6, 6);
    ASSERT_TRUE(Canvas().effectObject);
    EXPECT_FLOAT_EQ(Canvas().effectObject->transform()->localScale().x, mainCanvas->scaleFactor());
}

TEST_F(ToolPanel, TheFinishPanelShowsThePictureWithoutTheBurst) {
    Open(0, 1);
    TapPicture(4, 4);
    ASSERT_TRUE(Canvas().effectObject);
    Tap("ValideButton");
    EXPECT_TRUE(Canvas().SharePanel->activeSelf());
    EXPECT_TRUE(!Canvas().effectObject || !Canvas().effectObject->activeSelf());
}

TEST_F(ToolPanel, TheCurrentToolsToggleBringsItBackFromTheZoom) {
    Open(0, 1);
    ASSERT_EQ(Canvas().playMode, DrawManager::PlayMode::Fill);
    Tap("ZoomButton");
    ASSERT_EQ(Canvas().mode, DrawManager::Mode::Zoom);
    backend->TakeStartedSounds();
    Tap("fillToggle");
    EXPECT_EQ(Canvas().mode, DrawManager::Mode::Draw);
    EXPECT_TRUE(Played(backend->TakeStartedSounds(), "FillMode"));
    // While drawing the same tap does nothing and is quiet.
    Tap("fillToggle");
    EXPECT_FALSE(Played(backend->TakeStartedSounds(), "FillMode"));
    EXPECT_TRUE(ToggleOf("fillToggle")->isOn());
}

}  // namespace
}  // namespace colorwood
