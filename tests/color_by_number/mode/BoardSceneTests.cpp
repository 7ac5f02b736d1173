/*
 * Plays one nine-shape picture through the running app and checks the coloring, the stored
 * progress, the reward, the replay, the sharing and the zoom. The Board fixture opens the picture
 * from the gallery before each test; taps are aimed at the pixel where a shape's number stands,
 * and results are read from the live ColoringManager, Prefs, the files and the log. The backend
 * has to run frames or seconds between an action and a check on its delayed result. The last test
 * uses the plain fixture, because it must store a damaged progress value before the board opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "coins/CoinsManager.h"
#include "color_by_number/board/JsonHelper.h"
#include "color_by_number/board/PanZoom.h"
#include "color_by_number/mode/SetColor.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Transform.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/plugins/ShareSheet.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/EventData.h"
#include "tests/color_by_number/mode/ByNumberFixture.h"

namespace colorwood::bynumber {
namespace {

using engine::core::GameObject;
using engine::prefs::Prefs;

// The truck of the vehicles: nine shapes, numbers 1 to 8 first met in that order, number 7 on
// both wheel hubs.
class Board : public testing::ByNumberTest {
protected:
    void SetUp() override {
        ByNumberTest::SetUp();
        OpenBoard("VehiclesTab", "Vehicles-L03");
        // Throws away the clips started while the gallery and the board were opening, so that a
        // later Played sees only the sounds of the test itself.
        Clips();
    }
    std::vector<std::string> Clips() {
        auto* mixer = engine::audio::Mixer::Current();
        return mixer ? mixer->TakeStartedClips() : std::vector<std::string>{};
    }
    // Looks through everything started since the last take and uses it up. To check two sounds of
    // the same moment, call Clips once and search that list, since a second Played would miss what
    // the first one took.
    bool Played(const std::string& clip) {
        const auto clips = Clips();
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
    // The shapes of number index, in file order.
    std::vector<int> ShapesOf(int index) {
        // The index counts from zero, so number 7 is index 6 and gives two ids. Colored and
        // TapShape use an id as a position in shapes, which holds as long as each shape's id
        // equals its place in the file.
        std::vector<int> found;
        for (const Shape& s : board()->shapesData->shapes) {
            if (s.colorIndex == index) found.push_back(s.id);
        }
        return found;
    }
    bool Colored(int k) { return board()->shapesData->shapes[std::size_t(k)].Colored; }
    // Takes the number as shown on the button, counted from one, while SelectedNumber and
    // colorIndex count from zero: Button(1) belongs to index 0. Gives null when there is no such
    // button.
    SetColor* Button(int number) {
        engine::core::Ref<GameObject> object = GameObject::FindIncludingInactive("ColorButton" + std::to_string(number));
        return object ? object->GetComponent<SetColor>() : nullptr;
    }
    // The taps fill shapes only while this index is the selected number, so the caller must have
    // selected it or rely on the board having moved on to it.
    void ColorAllOf(int index) {
        for (const int k : ShapesOf(index)) TapShape(k);
    }
};

TEST_F(Board, OpensWithThePaletteAndTheFirstNumberSelected) {
    EXPECT_EQ(board()->state(), ColoringManager::BoardState::Playing);
    EXPECT_EQ(board()->ShapeCount, 9);
    EXPECT_EQ(board()->ColorsButton.size(), 8u);
    EXPECT_EQ(board()->SelectedNumber, 0);
    ASSERT_TRUE(Button(7));
    // Number 7 has two shapes and the other seven numbers have one each, which makes the nine
    // counted above.
    EXPECT_EQ(Button(7)->Count, 2);
    EXPECT_EQ(Button(8)->DisplayNumber->text(), "8");
    EXPECT_FALSE(Logged("Error"));
}

TEST_F(Board, ATapFillsOnlyAnEmptyShapeOfTheSelectedNumber) {
    // Index 0 is selected at the start, so a tap on a shape of index 1 has to be refused and leave
    // the count at zero.
    const int other = ShapesOf(1)[0];
    TapShape(other);
    EXPECT_FALSE(Colored(other));
    EXPECT_EQ(board()->ShapeColored, 0);
    const int mine = ShapesOf(0)[0];
    TapShape(mine);
    EXPECT_TRUE(Colored(mine));
    EXPECT_TRUE(Played("ByNumberOnFill"));
    EXPECT_EQ(board()->listColoredShape, std::vector<std::int32_t>{mine});
    // Number 1 had one shape: the board moves on to the first incomplete number, 2.
    EXPECT_EQ(board()->SelectedNumber, 1);
    EXPECT_TRUE(Button(1)->isComplete());
    // The button counts as complete at once; its check mark is looked for only after this half
    // second.
    backend->RunSeconds(0.5);
    EXPECT_TRUE(Button(1)->Check->activeSelf());
    // A second tap on the filled shape changes nothing.
    TapShape(mine);
    EXPECT_EQ(board()->ShapeColored, 1);
}

TEST_F(Board, TheNextNumberIsTheFirstIncompleteInButtonOrderNotTheNextHigher) {
    // Number 3 is chosen and finished while 2 is still open: the board goes back to 2.
    Button(3)->OnPointerClick(*std::make_unique<engine::ui::PointerEventData>());
    EXPECT_EQ(board()->SelectedNumber, 2);
    ColorAllOf(2);
    // Nothing was colored before number 3, so the search from the first button stops at index 0,
    // which is number 1; taking the next higher one would have given index 3.
    EXPECT_EQ(board()->SelectedNumber, 0);
}

TEST_F(Board, TheHintHandComesAfterFiveSecondsAndTheHintControlZooms) {
    // OpenBoard has already run half a second since loading ended, so the hand is still hidden at
    // about 4.5 seconds and must be there at about 5.5.
    backend->RunSeconds(4.0);
    EXPECT_FALSE(board()->Cursor->gameObject()->activeSelf());
    backend->RunSeconds(1.0);
    ASSERT_TRUE(board()->Cursor->gameObject()->activeSelf());
    // Gives the hand a second to arrive; its place is then compared with the target to within half
    // a unit.
    backend->RunSeconds(1.0);
    const engine::core::Vector2 target = board()->NumberTarget(ShapesOf(0)[0]);
    EXPECT_NEAR(board()->Cursor->anchoredPosition().x, target.x, 0.5f);
    EXPECT_NEAR(board()->Cursor->anchoredPosition().y, target.y, 0.5f);

    // The hint control flies the board to the shape at the deepest zoom; leaving resets it.
    ASSERT_TRUE(backend->Tap("HintButton"));
    backend->RunSeconds(0.6);
    EXPECT_FLOAT_EQ(board()->ParentImage->transform()->localScale().x, 3.0f);
    board()->panZoom->ResetZoom();
    backend->RunFrames(2);
    EXPECT_FLOAT_EQ(board()->ParentImage->transform()->localScale().x, 1.0f);
}

TEST_F(Board, TheLastShapeEndsThePictureWithFiftyCoinsOnce) {
    const int before = Prefs::GetInt("Score");
    // No button is pressed here: finishing index 0 selects index 1, and so on up to 7, so the
    // ascending order of the loop is what makes each tap count.
    for (int index = 0; index < 8; ++index) ColorAllOf(index);
    EXPECT_EQ(board()->state(), ColoringManager::BoardState::Finished);
    EXPECT_TRUE(Logged("GameOver"));
    EXPECT_TRUE(Played("ByNumberGameOver"));
    backend->RunSeconds(3.0);
    EXPECT_EQ(Prefs::GetInt("Score"), before + ColoringManager::kReward);
    // The list holds the picture's name closed by a bar. This entry outlives the clearing below
    // and is what makes the second finish go unpaid.
    EXPECT_EQ(Prefs::GetString(ColoringManager::kRewardedKey), "Vehicles-L03|");
    EXPECT_FALSE(board()->Cursor->gameObject()->activeSelf());

    // Clearing and finishing again is for fun: no second reward.
    ASSERT_TRUE(backend->Tap("ClearButton"));
    backend->RunSeconds(0.3);
    // Clearing removes the progress key and sets the selection and the count back to the start, so
    // the same ascending loop works a second time.
    EXPECT_FALSE(Prefs::HasKey("Vehicles-L03"));
    EXPECT_EQ(board()->SelectedNumber, 0);
    EXPECT_EQ(board()->ShapeColored, 0);
    for (int index = 0; index < 8; ++index) ColorAllOf(index);
    backend->RunSeconds(3.0);
    EXPECT_EQ(Prefs::GetInt("Score"), before + ColoringManager::kReward);
    EXPECT_TRUE(Logged("Vehicles-L03 was rewarded before"));
}

TEST_F(Board, AFinishedPictureReplaysItsColoringInTheChildsOrder) {
    // Colors from number 8 down to 1, so the child's order differs from the file order and a
    // replay in file order would be caught. Each button must be clicked first, since the board by
    // itself moves to the lowest open number.
    for (int index = 7; index >= 0; --index) {
        Button(index + 1)->OnPointerClick(*std::make_unique<engine::ui::PointerEventData>());
        ColorAllOf(index);
    }
    ASSERT_EQ(board()->state(), ColoringManager::BoardState::Finished);
    // A copy, taken before the replay starts, so that the list can be compared afterwards with
    // what it was.
    const std::vector<std::int32_t> order = board()->listColoredShape;
    EXPECT_EQ(order.front(), ShapesOf(7)[0]);
    board()->ReplayColoring();
    EXPECT_EQ(board()->state(), ColoringManager::BoardState::Replaying);
    EXPECT_FALSE(Colored(order.front()));
    // Taps wait while the replay runs.
    board()->TapAt(0, 0);
    // Early in the replay the first shape is back and the last one is not, which shows that the
    // shapes return one after another.
    backend->RunSeconds(0.2);
    EXPECT_TRUE(Colored(order.front()));
    EXPECT_FALSE(Colored(order.back()));
    backend->RunSeconds(board()->ReplaySeconds + 0.5);
    EXPECT_EQ(board()->state(), ColoringManager::BoardState::Finished);
    for (const int id : order) EXPECT_TRUE(Colored(id)) << id;
    EXPECT_EQ(board()->listColoredShape, order);

    // Leaving in the middle of a replay keeps the whole picture.
    board()->ReplayColoring();
    backend->RunSeconds(0.2);
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
    // At this point the replay had redrawn only part of the picture, yet the stored list must hold
    // every id in the original order.
    const auto saved = JsonHelper::FromJson(Prefs::GetString("Vehicles-L03"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, order);
}

TEST_F(Board, LeavingKeepsTheProgressAndReopeningRestoresIt) {
    ColorAllOf(0);
    // Number 2 needs no click, since finishing number 1 selected it. Each has one shape, hence the
    // two stored ids.
    ColorAllOf(1);
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
    const auto ids = JsonHelper::FromJson(Prefs::GetString("Vehicles-L03"));
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->size(), 2u);
    EXPECT_TRUE(engine::io::File::Exists(InstanceInfo::ThumbnailPath("Vehicles", "L03")));
    EXPECT_TRUE(Logged("File Saved : "));

    backend->RunSeconds(1.0);
    ASSERT_TRUE(backend->Tap("VehiclesTab"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("Vehicles-L03"));
    ASSERT_TRUE(RunUntilScene("MiniColoringNumber"));
    backend->RunSeconds(1.5);
    ASSERT_TRUE(board());
    EXPECT_EQ(board()->ShapeColored, 2);
    EXPECT_TRUE(Button(1)->isComplete());
    EXPECT_TRUE(Button(2)->Check->activeSelf());
    // Numbers 1 and 2 are restored as complete, so the first open one is number 3, index 2.
    EXPECT_EQ(board()->SelectedNumber, 2);
}

TEST_F(Board, ClearThenBackWritesNothingAndKeepsTheOldThumbnail) {
    ColorAllOf(0);
    // Saves without leaving the board, so that a thumbnail and a progress key both exist before
    // the clearing.
    board()->Save();
    const std::string thumbnail = InstanceInfo::ThumbnailPath("Vehicles", "L03");
    ASSERT_TRUE(engine::io::File::Exists(thumbnail));
    ASSERT_TRUE(backend->Tap("ClearButton"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
    // Leaving an empty board must not store an empty list. The thumbnail stays on disk, but the
    // gallery does not show it without the key.
    EXPECT_FALSE(Prefs::HasKey("Vehicles-L03"));
    EXPECT_TRUE(engine::io::File::Exists(thumbnail));
}

TEST_F(Board, SharingHandsOverOneFreshPictureAndKeepsOtherFiles) {
    const std::string folder = engine::io::Paths::PersistentData();
    // An earlier share file, with digits in front of the common ending. The new share must delete
    // this one and leave the two files below alone.
    ASSERT_TRUE(engine::io::File::WriteAllBytes(folder + "/010101010101_My Shared Art.png",
                                                std::vector<std::uint8_t>{1}));
    ASSERT_TRUE(engine::io::File::WriteAllBytes(folder + "/drawing.png", std::vector<std::uint8_t>{2}));
    // A user's own file whose name merely ends like a share file is not a share file.
    ASSERT_TRUE(engine::io::File::WriteAllBytes(folder + "/holiday_My Shared Art.png",
                                                std::vector<std::uint8_t>{3}));
    // The record of shown sheets is shared by all tests, so it is emptied to make the count of one
    // below belong to this share.
    engine::plugins::ShareSheet::ClearShown();
    board()->ShareImage();
    backend->RunSeconds(0.2);
    const auto shown = engine::plugins::ShareSheet::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Select sharing app");
    ASSERT_EQ(shown[0].files.size(), 1u);
    EXPECT_NE(shown[0].files[0].find("_My Shared Art.png"), std::string::npos);
    EXPECT_TRUE(engine::io::File::Exists(shown[0].files[0]));
    EXPECT_FALSE(engine::io::File::Exists(folder + "/010101010101_My Shared Art.png"));
    EXPECT_TRUE(engine::io::File::Exists(folder + "/drawing.png"));
    EXPECT_TRUE(engine::io::File::Exists(folder + "/holiday_My Shared Art.png"));
}

TEST_F(Board, TheWheelZoomStaysWithinTheLimits) {
    PanZoom* zoom = board()->panZoom.Get();
    engine::ui::PointerEventData wheel;
    // Fifty steps go far beyond either limit, so the scale must stop at exactly 3 on the way in
    // and exactly 1 on the way out.
    wheel.scrollDelta = {0, 50};
    zoom->OnScroll(wheel);
    EXPECT_FLOAT_EQ(board()->ParentImage->transform()->localScale().x, 3.0f);
    wheel.scrollDelta = {0, -50};
    zoom->OnScroll(wheel);
    EXPECT_FLOAT_EQ(board()->ParentImage->transform()->localScale().x, 1.0f);
}

using BoardProgress = testing::ByNumberTest;

TEST_F(BoardProgress, CorruptProgressOpensThePictureAfresh) {
    Launch();
    // The text breaks off inside the array, so it cannot be parsed. It is stored after the launch
    // and before the tile is tapped, which is why the steps of OpenBoard are written out here.
    Prefs::SetString("Vehicles-L03", "{\"Items\": [1, 2,");
    ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
    backend->RunSeconds(0.5);
    ASSERT_TRUE(backend->Tap("ColorByNumberButton"));
    ASSERT_TRUE(RunUntilScene("HomeColoringNumber"));
    backend->RunSeconds(1.0);
    ASSERT_TRUE(backend->Tap("VehiclesTab"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("Vehicles-L03"));
    ASSERT_TRUE(RunUntilScene("MiniColoringNumber"));
    backend->RunSeconds(1.5);
    ASSERT_TRUE(board());
    EXPECT_EQ(board()->state(), ColoringManager::BoardState::Playing);
    EXPECT_EQ(board()->ShapeColored, 0);
    EXPECT_TRUE(Logged("Progress of Vehicles-L03 cannot be read; starting afresh"));
}

}  // namespace
}  // namespace colorwood::bynumber
