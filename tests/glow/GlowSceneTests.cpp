/*
 * Plays the glow scene through taps, strokes and waits, then reads back the canvas's call log, the
 * panels, the prefs and the painting files. The fixture's steps build on each other: Enter, then
 * OpenPages, then OpenPicture, as each taps something the step before brought up. Prefs and files
 * that the scene should find are written before it is entered. To judge one action, a test notes
 * the length of the log, acts, and looks at the calls added since.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app_shell/services/DisablePanel.h"
#include "coins/CoinsManager.h"
#include "glow/ColorsManager.h"
#include "glow/GlowGameManager.h"
#include "glow/GlowImageFiles.h"
#include "glow/GlowSelectImage.h"
#include "glow/GlowShareManager.h"
#include "glow/NuroNative.h"
#include "glow/Painter.h"
#include "glow/canvas/GlowPaint.h"
#include "platform/backends/AppRuntime.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/File.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood::glow {
namespace {

using engine::core::GameObject;
using engine::core::Vector2;
using engine::prefs::Prefs;

// The glow scene on the spine harness's 540x960 screen. The canvas covers about x 5..535 and
// y 160..870 in screen pixels; the line-width panel takes the left 90 pixels while it shows.
class GlowScene : public testing_spine::SpineTest {
protected:
    // A failed ASSERT leaves just this helper, so tests wrap it, like the other opening steps, in
    // ASSERT_NO_FATAL_FAILURE to stop there too.
    void Enter() {
        Launch();
        ASSERT_TRUE(backend->Tap("GlowButton"));
        ASSERT_TRUE(RunUntilScene("GlowGame"));
        backend->RunSeconds(1.0);
    }

    // The picture's set-up ends with its wait panel hidden (a few seconds of the app's time).
    bool CanvasOpens() {
        // The instance is tested first, so the condition stays false, and does not crash, while
        // there is no painter. The result is returned and not asserted, which leaves the caller to
        // decide.
        const bool opened = RunUntil([] { return Painter::instance && !Painter::instance->WaitPanel->activeSelf(); }, 12.0);
        backend->RunSeconds(0.3);
        return opened;
    }

    void OpenPages() {
        ASSERT_TRUE(backend->Tap("PlayButton"));
        backend->RunSeconds(0.8);
        ASSERT_TRUE(GlowGameManager::instance->PagesPanel->activeSelf());
    }

    // Opens a picture and waits for the painter's set-up to end.
    void OpenPicture(const std::string& tile) {
        ASSERT_TRUE(backend->Tap(tile));
        ASSERT_TRUE(CanvasOpens());
        // The zoom hint of the first opening waits for its button.
        if (Painter::instance->ZoomtutoPanel->activeSelf()) {
            // While the hint is up, strokes do not reach the canvas, so it has to be closed before
            // a test can paint.
            ASSERT_TRUE(backend->Tap("ZoomtutoOkButton"));
            backend->RunSeconds(0.3);
            ASSERT_FALSE(Painter::instance->ZoomtutoPanel->activeSelf());
        }
    }

    // A missing tile gives false, but Tile has by then recorded a failure, so an EXPECT_FALSE on
    // this cannot hide a wrong name.
    bool Locked(const std::string& name) {
        GlowSelectImage* tile = Tile(name);
        return tile != nullptr && tile->LockedByCoins;
    }

    GlowSelectImage* Tile(const std::string& name) {
        // Pages of other albums are built but hidden.
        const auto object = GameObject::FindIncludingInactive(name);
        GlowSelectImage* tile = object ? object->GetComponent<GlowSelectImage>() : nullptr;
        // ADD_FAILURE marks the test as failed without ending it, so callers that go on to use the
        // tile check the pointer themselves.
        if (!tile) ADD_FAILURE() << "no tile " << name;
        return tile;
    }

    // The canvas hangs on the game manager's object and not on the painter, so its log can still
    // be read after a picture is closed. Without a manager the result is null.
    std::shared_ptr<GlowPaint> Paint() {
        return GlowGameManager::instance ? GlowGameManager::instance->gameObject()
                                               ->GetComponent<NuroNative>()
                                               ->Paint()
                                         : nullptr;
    }

    // Moves in four equal steps with a frame after each, so every position is handled by itself.
    // From x 150 to 420 the moves land on 217.5, 285, 352.5 and 420; the last one is already the
    // end point, so the release adds no distance.
    void Stroke(Vector2 from, Vector2 to) {
        backend->PointerDown(from);
        backend->RunFrames(1);
        for (int i = 1; i <= 4; ++i) {
            backend->PointerMove({from.x + (to.x - from.x) * i / 4.0f, from.y + (to.y - from.y) * i / 4.0f});
            backend->RunFrames(1);
        }
        backend->PointerUp(to);
        backend->RunFrames(2);
    }

    // Presses at a screen position without any move, so no drag call is expected, unlike with
    // Stroke.
    void TapAt(Vector2 at) {
        backend->PointerDown(at);
        backend->RunFrames(1);
        backend->PointerUp(at);
        backend->RunFrames(2);
    }

    // The calls the canvas received from index `from` on.
    std::vector<std::string> CallsFrom(std::size_t from) {
        const auto& calls = Paint()->CallLog();
        // The start is held to the log's length: an index past the end gives an empty list and not
        // an invalid range. The calls are copied, so the result does not change as the log grows.
        return {calls.begin() + static_cast<long>(std::min(from, calls.size())), calls.end()};
    }

    // Cuts a logged call at its bracket: "touchDown(10, 20)" becomes "touchDown". Without a
    // bracket find gives npos and the whole text stays.
    static std::string Name(const std::string& call) { return call.substr(0, call.find('(')); }

    std::vector<std::string> NamesFrom(std::size_t from) {
        std::vector<std::string> names;
        for (const std::string& call : CallsFrom(from)) names.push_back(Name(call));
        return names;
    }

    // One flat color fills the picture, so tests can recognize the painting by a single pixel
    // value. The folder is made here because tests call this before the scene has run.
    void WritePainting(int album, int image, int w, int h) {
        engine::render::Texture2D picture(w, h);
        picture.Fill({200, 40, 160, 255});
        std::filesystem::create_directories(GlowImageFiles::Folder());
        ASSERT_TRUE(engine::io::File::WriteAllBytes(GlowImageFiles::SavedPath(album, image),
                                                    GlowImageFiles::EncodePng(picture)));
    }
};

TEST_F(GlowScene, OpeningAPictureSendsTheCallsInOrderWithWhiteFirst) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_FALSE(DisablePanel::instance->LoadingPanel->activeSelf());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    const std::vector<std::string> calls = Paint()->CallLog();
    // Guards the fixed indexes below; a shorter log would otherwise be read past its end.
    ASSERT_GE(calls.size(), 7u);
    EXPECT_EQ(calls[0], "setContext(android.content.Context)");
    EXPECT_EQ(Name(calls[1]), "SetBitmapFromOrvel");
    // The texture id is the last argument, so the text after the last space, such as "12)", is
    // compared with the id and its closing bracket.
    EXPECT_EQ(calls[1].substr(calls[1].rfind(' ') + 1),
              std::to_string(Painter::instance->CanvasTextureId()) + ")");
    EXPECT_EQ(calls[2], "initPaint()");
    EXPECT_EQ(Name(calls[3]), "drawBitmapForDrawing");
    // Only the start of the call is fixed here: the 0 and the canvas height. The remaining
    // arguments are not compared.
    const std::string open = "drawBitmapForDrawing(0, " + std::to_string(Painter::instance->SizeY) + ", ";
    EXPECT_EQ(calls[3].substr(0, open.size()), open);
    EXPECT_EQ(Name(calls[4]), "SetSticker");
    EXPECT_EQ(Name(calls[5]), "SetCustomBrushTexture");
    EXPECT_EQ(calls[6], "setGlowColor(255, 255, 255, 255)");
    EXPECT_TRUE(Paint()->IsOpen());
    // The canvas draws into the texture the painter shows.
    EXPECT_EQ(Painter::instance->DrawImage->texture(), Painter::instance->texture);
}

TEST_F(GlowScene, EachToolSendsItsModeBeforeEveryTouchDownAndAStickerAlone) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    // The mode calls keep their argument in the expected lists, since the number is what tells one
    // tool from another.
    struct Case {
        const char* tool;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"GlowDrawTool", {"setDrawMode(0)", "touchDown", "touchDragg", "touchUp"}},
        {"EraserTool", {"setDrawMode(1)", "touchDown", "touchDragg", "touchUp"}},
        {"BrushTool", {"setDrawMode(2)", "touchDown", "touchDragg", "touchUp"}},
        {"BucketTool", {"setDrawMode(3)", "touchDown", "touchUp"}},
        {"StickerTool", {"DrawSticker"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(backend->Tap(c.tool)) << c.tool;
        backend->RunSeconds(0.5);
        // The log runs on through all five tools, so each round looks only at what came after its
        // own tap on the tool.
        const std::size_t mark = Paint()->CallLog().size();
        // These two act on a single tap, so they get no drag; the other three tools are checked
        // with a full stroke.
        if (std::string(c.tool) == "BucketTool" || std::string(c.tool) == "StickerTool") {
            TapAt({300, 500});
        } else {
            Stroke({150, 400}, {420, 460});
        }
        std::vector<std::string> got = CallsFrom(mark);
        // Drags repeat; keep one of each in a row.
        got.erase(std::unique(got.begin(), got.end(),
                              [](const std::string& a, const std::string& b) {
                                  // Two drags differ in their coordinates, so names are compared.
                                  // Any other call that comes twice in a row is kept and makes the
                                  // lists differ.
                                  return Name(a) == "touchDragg" && Name(b) == "touchDragg";
                              }),
                  got.end());
        std::vector<std::string> names;
        // rfind with position 0 asks whether the text starts with setDrawMode; those calls stay
        // whole, the others are cut to their names because their coordinates do not matter here.
        for (const std::string& call : got) names.push_back(call.rfind("setDrawMode", 0) == 0 ? call : Name(call));
        EXPECT_EQ(names, c.expected) << c.tool;
    }
    EXPECT_TRUE(Painter::instance->isModified);
}

TEST_F(GlowScene, AStrokeFromAControlNeverPaintsAndOneEndingOnAControlEndsWithTouchUp2) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    // Started on the undo button: nothing reaches the canvas.
    std::size_t mark = Paint()->CallLog().size();
    Stroke({400, 915}, {300, 500});
    // The one Undo comes from the button itself; no mode or touch call may join it, although the
    // pointer ends on the canvas.
    EXPECT_EQ(NamesFrom(mark), (std::vector<std::string>{"Undo"}));
    // Slid onto the color strip: closed with touchUp2.
    mark = Paint()->CallLog().size();
    // The moves reach y 406.25, 312.5, 218.75 and 125. The first three are on the canvas, which
    // starts near y 160, and the last is below it, so the stroke begins normally and ends outside.
    Stroke({300, 500}, {300, 125});
    const std::vector<std::string> names = NamesFrom(mark);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "setDrawMode");
    EXPECT_EQ(names.back(), "touchUp2");
    EXPECT_FALSE(Painter::instance->isOutside);
    // The next stroke is not dropped.
    mark = Paint()->CallLog().size();
    Stroke({200, 500}, {400, 520});
    EXPECT_EQ(NamesFrom(mark).back(), "touchUp");
}

TEST_F(GlowScene, ATouchThatMissesTheCanvasOrAZoomStartsOrEndsNoStroke) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    // This stroke leaves an end point behind, from which a wrongly continued stroke would start.
    Stroke({150, 400}, {420, 460});
    // Down in the gap between two tool buttons (neither canvas nor control), then onto the
    // canvas: no stroke, and none continued from the last one's end.
    std::size_t mark = Paint()->CallLog().size();
    Stroke({108, 47}, {300, 500});
    EXPECT_TRUE(CallsFrom(mark).empty());
    // Zoom mode starting mid-stroke closes the stroke.
    mark = Paint()->CallLog().size();
    backend->PointerDown({200, 500});
    backend->RunFrames(1);
    backend->PointerMove({260, 520});
    backend->RunFrames(1);
    // Set directly in place of a real zoom gesture, so the change falls exactly between two moves
    // of the same press.
    Painter::instance->isZomming = true;
    backend->PointerMove({300, 540});
    backend->RunFrames(1);
    backend->PointerUp({300, 540});
    backend->RunFrames(2);
    // The single drag is the move to (260, 520). The move made after zoom mode began adds none,
    // and the release adds no second end call.
    EXPECT_EQ(NamesFrom(mark),
              (std::vector<std::string>{"setDrawMode", "touchDown", "touchDragg", "touchUp2"}));
    // The painter and the canvas each keep a stroke state, and both have to be closed.
    EXPECT_FALSE(Painter::instance->IsStroking());
    EXPECT_FALSE(Paint()->Canvas().IsStroking());
}

TEST_F(GlowScene, TouchesBecomeCanvasPixelsFromTheBottomLeft) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    auto* rect = Painter::instance->DrawImage->gameObject()->GetComponent<engine::ui::RectTransform>();
    // The target is taken from the real screen rectangle, so the check does not depend on the
    // exact layout.
    const engine::core::Rect area = rect->GetScreenRect();
    const std::size_t mark = Paint()->CallLog().size();
    // A quarter of the way across and three quarters up the canvas.
    const Vector2 at{area.x + area.width * 0.25f, area.y + area.height * 0.75f};
    TapAt(at);
    const std::vector<std::string> calls = CallsFrom(mark);
    // A tap with the starting tool gives the mode, the touch down and the touch up, which puts the
    // coordinates in the second call.
    ASSERT_EQ(calls.size(), 3u);
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(calls[1].c_str(), "touchDown(%f, %f)", &x, &y), 2) << calls[1];
    EXPECT_NEAR(x, Painter::instance->SizeX * 0.25f, 1.0f);
    // Height is not turned over: three quarters up the screen stays 0.75 of SizeY. Counted from
    // the top it would be 0.25.
    EXPECT_NEAR(y, Painter::instance->SizeY * 0.75f, 1.0f);
    EXPECT_EQ(calls[2].rfind("touchUp(", 0), 0u) << calls[2];
}

TEST_F(GlowScene, TheLineWidthPanelSlidesAwayByItselfAfterFiveSeconds) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    ASSERT_TRUE(backend->Tap("BrushTool"));
    backend->RunSeconds(1.0);
    auto* panel = Painter::instance->SizeLinePanel->GetComponent<engine::ui::RectTransform>();
    // An x of 0 is the panel fully shown, and minus its own width is fully hidden. The near exact
    // comparison also requires the slide to have reached its end.
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 0.0f);
    // Choosing a width puts the panel away at once, well before the five seconds are over.
    ASSERT_TRUE(backend->Tap("LineWidth48"));
    backend->RunSeconds(0.5);
    EXPECT_EQ(Paint()->Canvas().LineWidth(), 48.0f);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, -panel->rect().width);
    ASSERT_TRUE(backend->Tap("GlowDrawTool"));
    backend->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 0.0f);
    // Together with the second above, six seconds have passed since the tap on the tool, which
    // covers the five second wait and the slide out.
    backend->RunSeconds(5.0);
    EXPECT_FLOAT_EQ(panel->anchoredPosition().x, -panel->rect().width);
}

TEST_F(GlowScene, AColorTapSendsThePaletteColor) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    const std::size_t mark = Paint()->CallLog().size();
    ASSERT_TRUE(backend->Tap("ColorContent/7"));
    backend->RunFrames(3);
    // The wanted value goes through FromColor as well, so the float color and the bytes sent are
    // rounded in the same way.
    const engine::core::Color32 want =
        engine::core::Color32::FromColor(Painter::instance->colorsManager->ColorAt(7));
    EXPECT_EQ(Painter::instance->PaintColor, want);
    // Comparing the whole list also proves that the tap sent nothing else, no mode and no touch.
    EXPECT_EQ(CallsFrom(mark), (std::vector<std::string>{
                                   "setGlowColor(" + std::to_string(want.r) + ", " +
                                   std::to_string(want.g) + ", " + std::to_string(want.b) + ", 255)"}));
    EXPECT_EQ(Paint()->Canvas().Color(), want);
}

TEST_F(GlowScene, UnlocksMatchExactlyAndASavedPaintingOpensFree) {
    // Entries end with a bar and must match whole. A plain search for "_Glowimage_4" would find it
    // inside "_Glowimage_44" and free picture 4 by mistake.
    Prefs::SetString("GlowUnlockedList", "_Glowimage_44|_Glowimage_5|");
    // 530x710 is about the extent of the canvas on screen, x 5 to 535 and y 160 to 870.
    WritePainting(1, 4, 530, 710);
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_TRUE(Logged("Glow Unlocked Image : _Glowimage_44|_Glowimage_5|"));
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    // "_Glowimage_44" does not unlock picture 4; "_Glowimage_5" unlocks 5 in every album.
    EXPECT_TRUE(Locked("Album0_Image4"));
    EXPECT_FALSE(Locked("Album0_Image5"));
    EXPECT_FALSE(Locked("Album2_Image5"));
    // Album 1's picture 4 has a painting: shown, free, at tile size.
    GlowSelectImage* painted = Tile("Album1_Image4");
    ASSERT_NE(painted, nullptr);
    EXPECT_FALSE(painted->LockedByCoins);
    EXPECT_FALSE(painted->CoinIcon->activeSelf());
    ASSERT_TRUE(painted->_Image->texture());
    EXPECT_LE(painted->_Image->texture()->width(), GlowSelectImage::kTileWidth);
    // The tile may hold a reduced copy, but a flat color survives scaling, so one pixel can be
    // compared exactly.
    EXPECT_EQ(painted->_Image->texture()->GetPixel32(3, 3), (engine::core::Color32{200, 40, 160, 255}));
    EXPECT_TRUE(Logged("Loading File : " + GlowImageFiles::SavedPath(1, 4)));
}

TEST_F(GlowScene, FeedEntriesWithoutAPackageIdAreSkippedAndSixPicturesGetNoPromotionTile) {
    Launch();
    // Entries are split by semicolons and an id from its package by a bar: 7 has a link for a
    // package, 8 a proper package and 9 none. The feed must be set after Launch and before the
    // scene is entered, so this test does not use Enter.
    Globale::crossPromoFeed = "7|javascript:alert(1);8|org.other.app;9";
    ASSERT_TRUE(backend->Tap("GlowButton"));
    ASSERT_TRUE(RunUntilScene("GlowGame"));
    backend->RunSeconds(1.0);
    EXPECT_FALSE(GameObject::FindIncludingInactive("Album0_Promo7")) << "a link of its own is no package";
    EXPECT_FALSE(GameObject::FindIncludingInactive("Album0_Promo8")) << "six pictures leave no room";
    EXPECT_FALSE(DisablePanel::instance->LoadingPanel->activeSelf());
}

TEST_F(GlowScene, BuyingAPictureFreesItInEveryAlbum) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    // The price is checked as a difference, so the test does not depend on how many coins the
    // player starts with.
    const int before = CoinsManager::instance->CurrentScore;
    ASSERT_TRUE(backend->Tap("Album0_Image4"));
    backend->RunSeconds(1.0);
    // The stored entry names the picture but no album, which is why one purchase frees number 4 in
    // all three albums below.
    EXPECT_EQ(Prefs::GetString("GlowUnlockedList"), "_Glowimage_4|");
    EXPECT_EQ(CoinsManager::instance->CurrentScore, before - 25);
    for (const char* tile : {"Album0_Image4", "Album1_Image4", "Album2_Image4"}) {
        EXPECT_FALSE(Locked(tile)) << tile;
    }
    EXPECT_TRUE(Locked("Album0_Image5"));
}

TEST_F(GlowScene, ABrokenOrOtherSizedPaintingFallsBackToTheLineArt) {
    std::filesystem::create_directories(GlowImageFiles::Folder());
    // These bytes begin like a PNG file but stop after six, so decoding fails while the file
    // itself exists and can be read.
    ASSERT_TRUE(engine::io::File::WriteAllBytes(GlowImageFiles::SavedPath(0, 1),
                                                std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2}));
    // This one is a valid PNG of the wrong size, so it gets past decoding and has to be turned
    // down for its dimensions.
    WritePainting(0, 2, 10, 10);
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    // The broken file is reported while the tiles are being filled, before a picture is opened;
    // the wrong size is looked for after the opening below.
    EXPECT_TRUE(Logged("File Not Loaded"));
    GlowSelectImage* broken = Tile("Album0_Image1");
    ASSERT_NE(broken, nullptr);
    ASSERT_TRUE(broken->_Image->texture());
    // 800 is the width of the line art, so the tile shows that and not a reduced painting.
    EXPECT_EQ(broken->_Image->texture()->width(), 800);
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image2"));
    EXPECT_TRUE(Logged("is 10x10, not"));
    EXPECT_TRUE(Paint()->IsOpen());
    // The canvas starts from the line art: the painting's pink is nowhere.
    const auto pixels = Paint()->Canvas().Pixels();
    EXPECT_TRUE(std::none_of(pixels.begin(), pixels.end(), [](const engine::core::Color32& p) {
        return p == engine::core::Color32{200, 40, 160, 255};
    }));
}

TEST_F(GlowScene, LeavingWithoutTouchingSkipsTheSavePanelAndAfterATouchItAsks) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    // Nothing has been painted yet, so the back button leads straight to the pages: the canvas is
    // closed and no file is written.
    ASSERT_TRUE(backend->Tap("PainterBackButton"));
    backend->RunSeconds(0.5);
    EXPECT_TRUE(GlowGameManager::instance->PagesPanel->activeSelf());
    EXPECT_FALSE(Paint()->IsOpen());
    EXPECT_FALSE(engine::io::File::Exists(GlowImageFiles::SavedPath(0, 0)));
    // The same picture is opened again, so the stroke is the one thing that differs between the
    // two ways out.
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    Stroke({150, 400}, {420, 460});
    ASSERT_TRUE(backend->Tap("PainterBackButton"));
    backend->RunSeconds(0.5);
    ASSERT_TRUE(Painter::instance->SavePanel->activeSelf());
    ASSERT_TRUE(backend->Tap("SaveAndBackButton"));
    backend->RunSeconds(0.5);
    EXPECT_TRUE(engine::io::File::Exists(GlowImageFiles::SavedPath(0, 0)));
    GlowSelectImage* tile = Tile("Album0_Image0");
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(tile->_Image->texture());
    EXPECT_LE(tile->_Image->texture()->width(), GlowSelectImage::kTileWidth);
}

TEST_F(GlowScene, ATileShowsThePaintingOnlyAfterTheWriteSucceeded) {
    // A file where the paintings' folder should be: every write fails.
    std::filesystem::create_directories(std::filesystem::path(GlowImageFiles::Folder()).parent_path());
    // The parent folder has to exist for this file to be created, and the file then holds the very
    // path at which the folder would be made.
    ASSERT_TRUE(engine::io::File::WriteAllText(GlowImageFiles::Folder(), "not a folder"));
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    GlowSelectImage* tile = Tile("Album0_Image0");
    ASSERT_NE(tile, nullptr);
    // Held as a pointer so that the end of the test can ask for the same texture object, not just
    // for an equal picture.
    const auto lineArt = tile->_Image->texture();
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    Stroke({150, 400}, {420, 460});
    ASSERT_TRUE(backend->Tap("PainterBackButton"));
    backend->RunSeconds(0.5);
    ASSERT_TRUE(backend->Tap("SaveAndBackButton"));
    backend->RunSeconds(0.5);
    // The failed save is reported in the log, and the tile keeps the texture it had before the
    // picture was opened.
    EXPECT_TRUE(Logged("Glow painting not saved"));
    EXPECT_EQ(tile->_Image->texture(), lineArt);
}

TEST_F(GlowScene, LeavingDuringTheSetUpStopsItBeforeTheCanvasOpens) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_TRUE(backend->Tap("Album0_Image0"));
    // Two seconds fall inside the set-up, which takes a few seconds; the painter exists by then
    // but has not opened the canvas.
    backend->RunSeconds(2.0);
    ASSERT_TRUE(Painter::instance);
    GlowGameManager::instance->BackToPages();
    // As long as the limit in CanvasOpens, so a set-up that was still running would have had time
    // to reach the canvas.
    backend->RunSeconds(12.0);
    // An empty log means that not even setContext, the first call of an opening, was sent.
    EXPECT_EQ(Paint()->CallLog().size(), 0u);
    EXPECT_FALSE(Paint()->IsOpen());
    // Leaving the scene mid-set-up is as quiet.
    ASSERT_TRUE(backend->Tap("Album0_Image1"));
    backend->RunSeconds(2.0);
    GlowGameManager::instance->BackToMain();
    ASSERT_TRUE(RunUntilScene("Game"));
    backend->RunSeconds(12.0);
    // Both instance pointers must be empty once the scene is gone, or later code would take them
    // for a running scene.
    EXPECT_FALSE(GlowGameManager::instance);
    EXPECT_FALSE(Painter::instance);
}

TEST_F(GlowScene, ASecondTapDuringThePressAnimationIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_TRUE(backend->Tap("Album0_Image0"));
    backend->RunSeconds(0.1);
    // Makes sure the second tap really falls within the animation; after it, the tap would test
    // something else.
    ASSERT_TRUE(GlowGameManager::instance->IsAnimating());
    // Tap reports true here although the game ignores the press, so its result says nothing about
    // whether the picture changed.
    ASSERT_TRUE(backend->Tap("Album0_Image1"));
    backend->RunSeconds(1.0);
    EXPECT_EQ(GlowGameManager::instance->ImageIdSelected, 0);
    ASSERT_TRUE(CanvasOpens());
    EXPECT_EQ(GlowGameManager::instance->SelectedImage.Get(), Tile("Album0_Image0"));
}

}  // namespace
}  // namespace colorwood::glow

namespace colorwood::glow {
namespace {

TEST_F(GlowScene, TheZoomHintShowsOnTheFirstOpeningEverOnly) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    EXPECT_FALSE(Prefs::HasKey("tuto"));
    // Opened by hand, because OpenPicture would close the hint before it could be checked.
    ASSERT_TRUE(backend->Tap("Album0_Image0"));
    ASSERT_TRUE(CanvasOpens());
    EXPECT_TRUE(Painter::instance->ZoomtutoPanel->activeInHierarchy());
    // The default of -1 tells a stored 0 from a missing key, so this proves that the hint was
    // recorded.
    EXPECT_EQ(Prefs::GetInt("tuto", -1), 0);
    // While the hint is up a touch on it paints nothing.
    const std::size_t mark = Paint()->CallLog().size();
    Stroke({200, 500}, {300, 520});
    EXPECT_TRUE(CallsFrom(mark).empty());
    ASSERT_TRUE(backend->Tap("ZoomtutoOkButton"));
    backend->RunSeconds(0.3);
    EXPECT_FALSE(Painter::instance->ZoomtutoPanel->activeSelf());
    // The next opening, and the painter of the next visit to the scene, show no hint.
    ASSERT_TRUE(backend->Tap("PainterBackButton"));
    backend->RunSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image1"));
    EXPECT_FALSE(Painter::instance->ZoomtutoPanel->activeSelf());
    // Leaving the scene and coming back gives a new painter, so the hint can stay away only if
    // that was remembered outside it.
    engine::AppRuntime::SwitchScene("Game");
    ASSERT_TRUE(RunUntilScene("Game"));
    backend->RunSeconds(2.0);
    ASSERT_TRUE(backend->Tap("GlowButton"));
    ASSERT_TRUE(RunUntilScene("GlowGame"));
    backend->RunSeconds(1.0);
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    // By hand once more, so that a hint would still be on screen for the last check.
    ASSERT_TRUE(backend->Tap("Album0_Image0"));
    ASSERT_TRUE(CanvasOpens());
    EXPECT_FALSE(Painter::instance->ZoomtutoPanel->activeSelf());
}

TEST_F(GlowScene, ACancelledTouchClosesTheStrokeAndTheNextOnePaints) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    // Pushes a cancel event straight into the input queue, since it stands for the system taking
    // the touch away and not for a release. The two frames let the scene handle it before the
    // checks.
    auto cancel = [this](Vector2 at) {
        engine::input::InputEvent event;
        event.kind = engine::input::InputEvent::Kind::TouchCancel;
        event.id = 0;
        event.position = at;
        backend->runtime().input().Push(event);
        backend->RunFrames(2);
    };
    // A stroke that slid onto the color strip, then was taken away by the system.
    std::size_t mark = Paint()->CallLog().size();
    backend->PointerDown({200, 500});
    backend->RunFrames(1);
    backend->PointerMove({250, 300});
    backend->RunFrames(1);
    backend->PointerMove({300, 125});
    backend->RunFrames(1);
    // The third move, at y 125, is below the canvas, so the stroke must be marked as outside while
    // the pointer is still down.
    ASSERT_TRUE(Painter::instance->isOutside);
    cancel({300, 125});
    EXPECT_EQ(NamesFrom(mark).back(), "touchUp2");
    EXPECT_FALSE(Painter::instance->isOutside);
    // Both stroke states and the outside flag are checked, as any of them left set could spoil the
    // stroke that follows.
    EXPECT_FALSE(Painter::instance->IsStroking());
    EXPECT_FALSE(Paint()->Canvas().IsStroking());
    backend->PointerUp({300, 125});  // the mouse's own release, after the cancel, does nothing
    backend->RunFrames(2);
    // The next stroke paints, from its own start.
    mark = Paint()->CallLog().size();
    Stroke({150, 600}, {420, 640});
    const std::vector<std::string> names = NamesFrom(mark);
    ASSERT_GE(names.size(), 3u);
    // A new mode and touch down come first, so this stroke does not carry on from the cancelled
    // one.
    EXPECT_EQ(names[0], "setDrawMode");
    EXPECT_EQ(names[1], "touchDown");
    EXPECT_EQ(names.back(), "touchUp");
    // A stroke cancelled on the canvas itself is closed the same way.
    mark = Paint()->CallLog().size();
    backend->PointerDown({200, 500});
    backend->RunFrames(1);
    backend->PointerMove({260, 520});
    backend->RunFrames(1);
    // Here the pointer is still on the canvas, so touchUp2 comes from the cancel itself and not
    // from leaving the area.
    cancel({260, 520});
    EXPECT_EQ(NamesFrom(mark).back(), "touchUp2");
    EXPECT_FALSE(Painter::instance->IsStroking());
}

TEST_F(GlowScene, TheShareButtonOpensTheSharePanelWithThePainting) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    ASSERT_NO_FATAL_FAILURE(OpenPages());
    ASSERT_NO_FATAL_FAILURE(OpenPicture("Album0_Image0"));
    Stroke({150, 400}, {420, 460});
    ASSERT_TRUE(backend->Tap("ShareButton"));
    backend->RunSeconds(0.5);
    GlowGameManager& gallery = *GlowGameManager::instance;
    ASSERT_TRUE(gallery.SharePanel->activeInHierarchy());
    const auto shown = gallery.ShareImage->texture();
    ASSERT_TRUE(shown);
    // The objects must differ while the pixels in the next check are equal: the panel shows the
    // painting as it was when the button was tapped.
    EXPECT_NE(shown, Painter::instance->texture) << "a copy, not the live canvas";
    EXPECT_EQ(shown->GetPixels32(), Painter::instance->texture->GetPixels32());
    ASSERT_TRUE(GlowShareManager::instance);
    // The share manager points at the very image that the panel shows, so what is shared is what
    // the player sees.
    EXPECT_EQ(GlowShareManager::instance->SharedTexture.Get(), gallery.ShareImage.Get());
    // The back key closes the panel in front, not the painter.
    backend->BackKey();
    backend->RunSeconds(0.5);
    EXPECT_FALSE(gallery.SharePanel->activeSelf());
    EXPECT_TRUE(gallery.PaintPanel->activeSelf());
    // Closing the panel also lets go of the copied texture, so the image is left without one.
    EXPECT_FALSE(gallery.ShareImage->texture());
}

}  // namespace
}  // namespace colorwood::glow
