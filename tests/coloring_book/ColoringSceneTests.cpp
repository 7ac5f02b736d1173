/*
 * Drives the coloring scene of a launched app through simulated taps and drags, then judges the
 * outcome by picture pixels, stored files, saved preferences and log lines. Each scene test calls
 * Launch first and then usually Open, which returns once the canvas can be painted. Touches are
 * given in picture pixels and converted to screen points, so they pass through the real input
 * path. Pixel checks compare a snapshot taken before an action with one taken after it, and use
 * the kept background mask to tell which pixels were allowed to change. The last test needs no
 * app, because it checks a static scroll calculation.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/ImageManager.h"
#include "coins/CoinsManager.h"
#include "coloring_book/CanvasManager.h"
#include "coloring_book/ColorPalette.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/SelectColor.h"
#include "coloring_book/SelectSticker.h"
#include "coloring_book/TextureStore.h"
#include "platform/core/GameObject.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "tests/coloring_book/ColoringPageTest.h"

namespace colorwood {
namespace {

using engine::core::Color32;
using engine::core::GameObject;
using engine::core::Vector2;
using engine::prefs::Prefs;
using Pixels = std::vector<Color32>;

// Marks both a pixel inside a mask and bare paper in the line art. Comparisons are exact, so alpha
// has to be 255 as well.
constexpr Color32 kRegion{255, 255, 255, 255};

// The coloring book opened on a page.
class ColoringScene : public testing_coloring::ColoringPageTest {
protected:
    // Opens page `page` of category `category` through the scene switch and waits until the
    // canvas is ready.
    void Open(int category, int page) {
        OpenPage(category, page);
        backend->RunFrames(2);
    }
    // Pixels are stored row by row: on a page 100 wide, (4, 2) is element 204. Coordinates are
    // widened before the multiplication, so a negative one would become a huge index instead of
    // being caught.
    std::size_t Index(int x, int y) { return static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(W()); }

    // The screen point over picture pixel (x, y), through the drawing area's rectangle.
    Vector2 Screen(int x, int y) {
        // The drawing area's local origin is the middle of the picture, with one local unit per
        // picture pixel. The added half aims at the pixel's center: on a page 100 wide, x = 4
        // becomes -45.5.
        const auto* area = Canvas()._CustomSize.Get();
        const auto world = area->localToWorldMatrix().MultiplyPoint(
            {static_cast<float>(x) + 0.5f - W() * 0.5f, static_cast<float>(y) + 0.5f - H() * 0.5f, 0});
        return {world.x, world.y};
    }
    // The frame between press and release lets the scene see the pointer held down, and the three
    // frames afterwards let the paint land before a caller reads the picture.
    void TapPicture(int x, int y) {
        backend->PointerDown(Screen(x, y));
        backend->RunFrames(1);
        backend->PointerUp(Screen(x, y));
        backend->RunFrames(3);
    }
    // A paper pixel of the line art outside the background region, after the background was
    // found; (-1, -1) when there is none.
    std::pair<int, int> InnerRegionPixel() {
        // A background region must have been found by an earlier touch, since its mask is
        // dereferenced here.
        const Pixels line = Canvas().canvas().MaskTex()->GetPixels32();
        const Pixels background = Canvas().canvas().TestTex()->GetPixels32();
        // Only the middle third is searched, where the drawing is likely to be, on every third
        // pixel. The right-hand neighbor must be paper too, which passes over specks one pixel
        // wide; x + 1 stays inside the row because x ends before two thirds of the width.
        for (int y = H() / 3; y < 2 * H() / 3; y += 3)
            for (int x = W() / 3; x < 2 * W() / 3; x += 3)
                if (line[Index(x, y)] == kRegion && background[Index(x, y)] != kRegion &&
                    line[Index(x + 1, y)] == kRegion)
                    return {x, y};
        // Callers check for this before using the pair, because Index cannot take negative
        // coordinates.
        return {-1, -1};
    }
    // Scrolls the colors so that color id is the first one in view, as a finger would.
    void ShowColor(int id) {
        backend->RunSeconds(0.3);  // the list's own glide to the first color ends
        auto* item = GameObject::FindIncludingInactive("Color_" + std::to_string(id))->GetComponent<engine::ui::RectTransform>();
        auto* list = Canvas().ColorsParent.Get();
        // Moving the list left brings later items into view. The item's own width is held back: an
        // item at x = 300 that is 100 wide puts the list at -200. The vertical position is left
        // alone.
        list->SetAnchoredPosition({-(item->anchoredPosition().x - item->rect().width), list->anchoredPosition().y});
        backend->RunFrames(2);
    }
    // The tag joins category, kind and page: "0_image_1" is the full picture of page 1 in category
    // 0, and "0_display_1" is its thumbnail.
    std::string ArtFile(const std::string& tag) { return TextureStore::filePath() + tag + ".png"; }
};

TEST_F(ColoringScene, AFillChangesOnlyItsRegionAndMasksAreReused) {
    Launch();
    Open(0, 1);
    // The snapshot is the reference for both checks below: which pixels changed, and how many.
    const Pixels before = Picture();
    TapPicture(4, 4);  // the paper around the picture
    const Pixels after = Picture();
    ASSERT_TRUE(Canvas().canvas().TestTex()) << "the background region is kept";
    const Pixels background = Canvas().canvas().TestTex()->GetPixels32();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Unchanged pixels are skipped, so this loop proves only that nothing outside the region
        // was touched. The count after it proves that paint was applied at all.
        if (after[i] == before[i]) continue;
        ++changed;
        ASSERT_EQ(background[i], kRegion) << "pixel " << i % W() << "," << i / W() << " is outside the region";
    }
    EXPECT_GT(changed, after.size() / 4);
    EXPECT_EQ(Canvas().canvas().regionsComputed(), 1);

    // The opposite corner belongs to the same surrounding paper, so the most recent mask already
    // covers it and the count of computed regions stays at one.
    TapPicture(W() - 5, H() - 5);  // the same region, far away: no new mask
    EXPECT_EQ(Canvas().canvas().lastChoice(), PaintCanvas::MaskChoice::Last);
    const auto [x, y] = InnerRegionPixel();
    ASSERT_GE(x, 0);
    TapPicture(x, y);
    EXPECT_EQ(Canvas().canvas().regionsComputed(), 2);
    // By now the last mask is the inner region's, so only the separately kept background mask can
    // answer this touch without a third computation.
    TapPicture(W() / 2, 3);  // the background again, after another region: the kept mask
    EXPECT_EQ(Canvas().canvas().lastChoice(), PaintCanvas::MaskChoice::Background);
    EXPECT_EQ(Canvas().canvas().regionsComputed(), 2);
}

TEST_F(ColoringScene, TheBrushStaysInsideTheRegionItStartedIn) {
    Launch();
    Open(0, 1);
    ASSERT_TRUE(backend->Tap("BrushToggle"));
    backend->RunFrames(3);
    EXPECT_EQ(Canvas().playMode, DrawManager::PlayMode::Paint);
    // The dab also comes before the snapshot, so its own pixels are not counted as part of the
    // stroke.
    TapPicture(4, 4);  // a dab in the background finds its mask
    const Pixels before = Picture();
    // A stroke from the background right across the page.
    backend->PointerDown(Screen(10, H() / 2));
    backend->RunFrames(1);
    // Thirty moves, one per frame, make the stroke a series of short segments. Multiplying before
    // dividing makes step 30 land exactly on x = W() - 10 and y = H() / 2 + 90, the point of
    // release. On its way the stroke crosses lines and other regions.
    for (int step = 1; step <= 30; ++step) {
        backend->PointerMove(Screen(10 + step * (W() - 20) / 30, H() / 2 + step * 3));
        backend->RunFrames(1);
    }
    backend->PointerUp(Screen(W() - 10, H() / 2 + 90));
    backend->RunFrames(3);
    EXPECT_TRUE(Logged("Coloring: stroke of"));
    const Pixels after = Picture();
    const Pixels background = Canvas().canvas().TestTex()->GetPixels32();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++changed;
        ASSERT_EQ(background[i], kRegion) << "the stroke left its region at " << i % W() << "," << i / W();
    }
    // Without a minimum, a stroke that painted nothing would pass the loop above.
    EXPECT_GT(changed, 1000u);
}

TEST_F(ColoringScene, AStickerStampsAtTheTouchWithItsSound) {
    Launch();
    Open(0, 1);
    ASSERT_TRUE(backend->Tap("StickerToggle"));
    backend->RunFrames(3);
    ASSERT_EQ(Canvas().playMode, DrawManager::PlayMode::Sticker);
    // Sounds started so far are taken away, so one played by the toggle cannot satisfy the check
    // below.
    backend->TakeStartedSounds();
    const Pixels before = Picture();
    backend->PointerDown(Screen(60, 60));
    backend->RunFrames(1);
    // The sounds are read while the pointer is still down, which ties this one to the touch and
    // not to the release.
    const auto sounds = backend->TakeStartedSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "OnFinishDrawring"), sounds.end());
    backend->PointerUp(Screen(60, 60));
    backend->RunFrames(3);
    const Pixels after = Picture();
    // The stamp's width is the square of StickerSize: a size of 10 gives 100 pixels. Changes may
    // then lie at most 51 pixels from the touch on either axis, the extra one allowing for
    // rounding at the edge.
    const int side = Canvas().StickerSize * Canvas().StickerSize;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++changed;
        const int x = static_cast<int>(i % static_cast<std::size_t>(W()));
        const int y = static_cast<int>(i / static_cast<std::size_t>(W()));
        ASSERT_LE(std::abs(x - 60), side / 2 + 1);
        ASSERT_LE(std::abs(y - 60), side / 2 + 1);
    }
    // An eighth of the quad is a low floor: for a side of 100 that is 1250 of 10000 pixels.
    EXPECT_GT(changed, static_cast<std::size_t>(side * side / 8)) << "the sticker covers its quad";
}

TEST_F(ColoringScene, AnUnavailableStickerKeepsItsPlaceButCanBeNeitherChosenNorBought) {
    Launch();
    ASSERT_TRUE(ImageManager::instance);
    // Entries 1 and 2 are both used below, so at least three are needed.
    ASSERT_GE(ImageManager::instance->stickers.size(), 3u);
    // The flag is set before the page opens, so the sticker list is built with the entry already
    // marked.
    ImageManager::instance->stickers[1].Unavailable = true;
    Open(0, 1);
    ASSERT_TRUE(backend->Tap("StickerToggle"));
    backend->RunFrames(3);
    const auto broken = GameObject::FindIncludingInactive("Sticker_1");
    ASSERT_TRUE(broken) << "the entry keeps its position, which is its id";
    // The object exists but has no SelectSticker component, so there is nothing on it to choose or
    // buy. Its neighbor still has one, which shows that the gap affects just this entry.
    EXPECT_EQ(broken->GetComponent<SelectSticker>(), nullptr);
    EXPECT_NE(GameObject::FindIncludingInactive("Sticker_2")->GetComponent<SelectSticker>(), nullptr);
}

TEST_F(ColoringScene, LockedColorsAreBoughtThroughTheWalletAndMatchedExactly) {
    const auto colors = ColorPalette::Colors();
    // These become the palette indexes of the first two colors locked by coins.
    int locked = -1;
    int second = -1;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // The conditional picks which variable is assigned. With locked colors at 3 and 7, index 3
        // goes to locked, then 7 goes to second and the loop ends.
        if (!colors[i].LockedByCoin) continue;
        (locked < 0 ? locked : second) = static_cast<int>(i);
        if (second >= 0) break;
    }
    // The second index is filled only after the first, so this one check covers both.
    ASSERT_GE(second, 0);
    Launch();
    // An entry that only starts like the locked color's does not unlock it; the second's does.
    Prefs::SetString("UnlockedList", "Color_" + std::to_string(locked) + "5|Color_" + std::to_string(second) + "|");
    Open(0, 1);
    // The button is looked up afresh on each call, so the checks after the purchase read its
    // current state.
    auto button = [](int id) {
        return GameObject::FindIncludingInactive("Color_" + std::to_string(id))->GetComponent<SelectColor>();
    };
    // If the locked id is 3, the list holds "Color_35", which contains "Color_3". A search for a
    // prefix or substring would wrongly unlock color 3.
    EXPECT_TRUE(button(locked)->LockedByCoin);
    EXPECT_FALSE(button(second)->LockedByCoin);
    const int balance = CoinsManager::instance->CurrentScore;
    // The balance after launch has to cover the price, or the tap would leave a sale waiting for
    // coins instead of completing it.
    ASSERT_GE(balance, colors[static_cast<std::size_t>(locked)].Price);
    ShowColor(locked);
    ASSERT_TRUE(backend->Tap("Color_" + std::to_string(locked)));
    backend->RunSeconds(0.5);
    EXPECT_EQ(CoinsManager::instance->CurrentScore, balance - colors[static_cast<std::size_t>(locked)].Price);
    EXPECT_FALSE(button(locked)->LockedByCoin);
    // A purchase appends its entry, closed by a separator, and leaves earlier entries as they
    // were, even the one that matches no wanted color.
    EXPECT_EQ(Prefs::GetString("UnlockedList"), "Color_" + std::to_string(locked) + "5|Color_" +
                                                  std::to_string(second) + "|Color_" + std::to_string(locked) + "|");
    EXPECT_EQ(Color32::FromColor(Canvas()._color), colors[static_cast<std::size_t>(locked)].color)
        << "a bought color is the current one at once";
}

TEST_F(ColoringScene, AWalletCallbackThatOutlivesItsButtonDoesNothing) {
    Launch();
    // The live balance and the stored one are both emptied, so the sale finds no coins whichever
    // of them it reads.
    CoinsManager::instance->CurrentScore = 0;
    Prefs::SetInt("Score", 0);
    Open(0, 1);
    const auto colors = ColorPalette::Colors();
    int locked = 0;
    while (!colors[static_cast<std::size_t>(locked)].LockedByCoin) ++locked;
    ShowColor(locked);
    ASSERT_TRUE(backend->Tap("Color_" + std::to_string(locked)));
    backend->RunSeconds(0.5);
    ASSERT_TRUE(CoinsManager::instance->action) << "the sale waits for coins";
    EXPECT_FALSE(Prefs::HasKey("UnlockedList"));
    // The copy keeps the callback callable after the panel is closed and the scene has been left.
    const auto pending = CoinsManager::instance->action;
    CoinsManager::instance->CloseGetScorePanel();
    backend->RunSeconds(0.5);
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    backend->RunFrames(5);
    // The coloring scene has been replaced by now. The call must neither reach into the destroyed
    // button nor record an unlock, which the missing preference confirms.
    pending();  // the button is gone
    EXPECT_FALSE(Prefs::HasKey("UnlockedList"));
}

TEST_F(ColoringScene, NineUndosAfterTenActionsThenRedoAllTheWay) {
    Launch();
    Open(0, 1);
    EXPECT_FALSE(Canvas().UndoButton->interactable) << "nothing to undo on an opened page";
    std::vector<Pixels> states;
    const auto colors = ColorPalette::Colors();
    for (int n = 0; n < 10; ++n) {
        Canvas().SetColor(colors[static_cast<std::size_t>(n)].color.ToColor(), nullptr);
        // Mode and color are also written directly, so the tap paints palette color n whatever
        // SetColor left in them.
        Canvas().colorsMode = DrawManager::ColorsMode::Colors;
        Canvas()._color = colors[static_cast<std::size_t>(n)].color.ToColor();
        TapPicture(4, 4);
        // Element n holds the picture after action n + 1; the picture before the first action is
        // not in the list.
        states.push_back(Picture());
    }
    // The current picture is element 9, so the first undo must show element 8 and the ninth shows
    // element 0. The button then goes off although one more action came before: after ten actions
    // the opening picture can no longer be reached.
    for (int n = 8; n >= 0; --n) {
        ASSERT_TRUE(Canvas().UndoButton->interactable);
        ASSERT_TRUE(backend->Tap("UndoButton"));
        backend->RunSeconds(0.3);
        ASSERT_EQ(Picture(), states[static_cast<std::size_t>(n)]) << "undo to the state after action " << n + 1;
    }
    EXPECT_FALSE(Canvas().UndoButton->interactable);
    // Calling the method directly gets past the disabled button, so the method itself has to cope
    // with an empty history.
    Canvas().Undo();  // nothing left: nothing happens
    EXPECT_EQ(Picture(), states[0]);
    // Each redo moves one picture forward, from element 1 back to element 9, with no new paint in
    // between that could cut the history short.
    for (int n = 1; n < 10; ++n) {
        ASSERT_TRUE(Canvas().RedoButton->interactable);
        ASSERT_TRUE(backend->Tap("RedoButton"));
        backend->RunSeconds(0.3);
        ASSERT_EQ(Picture(), states[static_cast<std::size_t>(n)]);
    }
    EXPECT_FALSE(Canvas().RedoButton->interactable);
}

// Leaving encodes and writes the picture on the artwork writer's thread; the switch keeps
// its overlay up, the spinner turning, until the store has landed, and only then loads the
// pages, which therefore show the new thumbnail.
TEST_F(ColoringScene, TheSwitchOutWaitsForTheStoreWhileTheSpinnerTurns) {
    Launch();
    Open(0, 1);
    TapPicture(4, 4);
    ASSERT_TRUE(backend->Tap("BackButton"));
    // One frame lets the tap take effect, so the store has been requested before its check is
    // fetched.
    backend->RunFrames(1);
    ASSERT_TRUE(DisablePanel::instance);
    // One more hold beside the store's, to keep the switch waiting as a slow disk would.
    bool diskDone = false;
    const auto stored = Canvas().artworkWriter().FinishedCheck();
    // The hold ends only when both conditions are true. The flag is captured by reference and must
    // outlive the hold, while the store's check is copied into the lambda.
    DisablePanel::instance->HoldUntil([&diskDone, stored] { return diskDone && stored(); });
    float angle = 0.0f;
    int turns = 0;
    for (int frame = 0; frame < 180; ++frame) {
        backend->RunFrames(1);
        const float now = DisablePanel::instance->Loading->gameObject()->transform()->localEulerZ();
        // The comparison adds one for each frame in which the angle differs from the frame before.
        // More than 170 of 180 leaves room for a few frames without a change.
        turns += now != angle;
        angle = now;
    }
    EXPECT_EQ(Active(), "Coloring") << "the switch went on before the store was done";
    EXPECT_TRUE(DisablePanel::instance->LoadingPanel->activeSelf());
    EXPECT_GT(turns, 170) << "the spinner stood still while the switch waited";
    diskDone = true;
    ASSERT_TRUE(RunUntilScene("Game"));
    // The files are looked for as soon as the next scene is active, with no further wait, because
    // the switch itself has to guarantee them.
    EXPECT_TRUE(engine::io::File::Exists(ArtFile("0_image_1")));
    EXPECT_TRUE(engine::io::File::Exists(ArtFile("0_display_1")));
    EXPECT_TRUE(Logged("Artwork: stored 0_image_1.png and its thumbnail"));
}

TEST_F(ColoringScene, LeavingStoresBothFilesAndReopeningShowsThePicture) {
    Launch();
    Open(0, 1);
    TapPicture(4, 4);
    const Pixels colored = Picture();
    // The size is noted while the page is open, to be compared with the thumbnail after it has
    // closed.
    const int w = W();
    const int h = H();
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    EXPECT_TRUE(Globale::isColoring || Logged("Coloring"));
    const auto image = engine::io::File::ReadAllBytes(ArtFile("0_image_1"));
    const auto thumb = engine::io::File::ReadAllBytes(ArtFile("0_display_1"));
    ASSERT_TRUE(image && thumb);
    const auto thumbPicture = engine::io::PngCodec::Decode(*thumb, engine::io::kSavedPicturePixels);
    ASSERT_TRUE(thumbPicture);
    // The thumbnail is half as large each way, rounded down: a width of 1001 gives 500.
    EXPECT_EQ(thumbPicture->width, w / 2);
    EXPECT_EQ(thumbPicture->height, h / 2);
    backend->RunSeconds(1);
    Open(0, 1);
    EXPECT_TRUE(Logged("Coloring: page 0_image_1 opens as it was left"));
    // PNG is lossless, so the reopened picture has to match in every pixel, not just look alike.
    EXPECT_EQ(Picture(), colored);
    EXPECT_FALSE(Canvas().UndoButton->interactable) << "the history starts at the reopened picture";
}

TEST_F(ColoringScene, ClosingTheAppOnAPageKeepsThePicture) {
    Launch();
    Open(0, 3);
    TapPicture(4, 4);
    // The file must be missing beforehand; otherwise its presence later would not prove that
    // closing wrote it.
    ASSERT_FALSE(engine::io::File::Exists(ArtFile("0_image_3")));
    backend.reset();  // the window closed: the app ends with the page open
    // The app is gone at this point, so only the disk can be asked.
    EXPECT_TRUE(engine::io::File::Exists(ArtFile("0_image_3")));
    EXPECT_TRUE(engine::io::File::Exists(ArtFile("0_display_3")));
}

TEST_F(ColoringScene, ABackBeforeThePageIsReadyKeepsTheSavedPicture) {
    Launch();
    std::filesystem::create_directories(TextureStore::filePath());
    engine::io::Image picture;
    picture.width = 8;
    picture.height = 8;
    // All four channels of the 64 pixels get the same value, 256 bytes in total, which makes a
    // small picture unlike any page's line art.
    picture.rgba.assign(8 * 8 * 4, 90);
    const std::vector<std::uint8_t> saved = *engine::io::PngCodec::Encode(picture);
    ASSERT_TRUE(engine::io::File::WriteAllBytes(ArtFile("0_image_2"), saved));
    // The selection and the switch are made by hand here because Open would wait until the page is
    // ready, and this test needs the moment before that.
    Globale::SelectedCategoryID = 0;
    Globale::SelectedImageID = 2;
    engine::AppRuntime::SwitchScene("Coloring");
    ASSERT_TRUE(RunUntilScene("Coloring"));
    ASSERT_TRUE(DrawManager::instance);
    // This confirms that the page is still opening; if it were ready, leaving would be an ordinary
    // departure and the test would prove nothing.
    ASSERT_FALSE(DrawManager::instance->StarDrawing);
    DrawManager::instance->BackWithoutSave();
    ASSERT_TRUE(RunUntilScene("Game"));
    const auto after = engine::io::File::ReadAllBytes(ArtFile("0_image_2"));
    ASSERT_TRUE(after);
    // The file is compared byte for byte, so an unfinished canvas stored over it would show.
    EXPECT_EQ(*after, saved);
    EXPECT_TRUE(Logged("the page was not open yet"));
}

TEST_F(ColoringScene, ASelectionOutsideTheCatalogReturnsHome) {
    Launch();
    struct Case {
        int category, page;
    };
    // The cases are a category past the end, a page past the end of a real category, and a
    // negative category.
    for (const Case c : {Case{99, 0}, Case{0, 999}, Case{-1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.category << "/" << c.page);
        // Clearing the log in each round stops the message of an earlier case from satisfying a
        // later one.
        log.Clear();
        Globale::SelectedCategoryID = c.category;
        Globale::SelectedImageID = c.page;
        engine::AppRuntime::SwitchScene("Coloring");
        // The coloring scene does become active first and then goes back by itself.
        ASSERT_TRUE(RunUntilScene("Coloring"));
        ASSERT_TRUE(RunUntilScene("Game"));
        EXPECT_TRUE(Logged("is not a page of the catalog; back to the home screen"));
    }
}

TEST_F(ColoringScene, AnUnreadableSavedPictureOpensAsLineArtAndIsKeptAside) {
    Launch();
    std::filesystem::create_directories(TextureStore::filePath());
    // The bytes begin like a PNG but end before its eight-byte signature is complete, so decoding
    // has to fail.
    const std::vector<std::uint8_t> broken = {0x89, 'P', 'N', 'G', 0, 1};
    ASSERT_TRUE(engine::io::File::WriteAllBytes(ArtFile("0_image_1"), broken));
    Open(0, 1);
    EXPECT_TRUE(Logged("the saved picture 0_image_1.png cannot be read"));
    EXPECT_EQ(Picture(), Canvas().canvas().MaskTex()->GetPixels32());
    // The suffix follows the full file name, and the old bytes survive there even when a new
    // picture is later stored under the usual name.
    EXPECT_EQ(*engine::io::File::ReadAllBytes(ArtFile("0_image_1") + ".unreadable"), broken);
}

TEST_F(ColoringScene, TrashZoomAndFinishButtons) {
    Launch();
    Open(0, 1);
    TapPicture(4, 4);
    ASSERT_TRUE(Canvas().UndoButton->interactable);
    ASSERT_TRUE(backend->Tap("ClearButton"));
    backend->RunSeconds(0.4);
    EXPECT_EQ(Picture(), Canvas().canvas().MaskTex()->GetPixels32()) << "the plain line art again";
    EXPECT_FALSE(Canvas().UndoButton->interactable) << "the cleared picture is the new start";

    // The zoom mode stops painting until a tool is chosen again.
    ASSERT_TRUE(backend->Tap("ZoomButton"));
    backend->RunSeconds(0.3);
    EXPECT_EQ(Canvas().mode, DrawManager::Mode::Zoom);
    // The picture is plain line art at this point, so a fill that slipped through in zoom mode
    // would show.
    const Pixels before = Picture();
    TapPicture(4, 4);
    EXPECT_EQ(Picture(), before);
    ASSERT_TRUE(backend->Tap("fillToggle"));
    backend->RunSeconds(0.3);
    EXPECT_EQ(Canvas().mode, DrawManager::Mode::Draw);

    ASSERT_TRUE(backend->Tap("ValideButton"));
    backend->RunSeconds(0.3);
    EXPECT_TRUE(Canvas().SharePanel->activeSelf());
    ASSERT_TRUE(backend->Tap("BackToGamePlayButton"));
    backend->RunSeconds(0.3);
    EXPECT_FALSE(Canvas().SharePanel->activeSelf());
}

TEST_F(ColoringScene, TinyPagesAreRefused) {
    Launch();
    Open(0, 1);
    // A page one pixel wide is refused however tall it is, even when another page is already open.
    EXPECT_FALSE(Canvas().Setup(std::make_shared<engine::render::Texture2D>(1, 40)));
    EXPECT_TRUE(Logged("too small to color"));
}

TEST(DrawManagerScroll, BringingAnItemIntoViewNeverInvertsTheRange) {
    struct Case {
        float itemX, content, viewport, expected;
    };
    // The expected value is minus the item's position, limited to between 0 and content minus
    // viewport. For 1800 in a list of 2000 with a viewport of 1000, the limit is 1000. With
    // content 600 that difference is -400, which must count as 0 or the range would be upside
    // down.
    const Case cases[] = {
        {300, 2000, 1000, -300},  // inside the range
        {1800, 2000, 1000, -1000},  // clamped to the end of the list
        {-50, 2000, 1000, 0},     // before the start
        {300, 600, 1000, 0},      // a list shorter than its viewport stays put
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawManager::ScrollTarget(c.itemX, c.content, c.viewport), c.expected) << c.itemX << " " << c.content;
}

}  // namespace
}  // namespace colorwood
