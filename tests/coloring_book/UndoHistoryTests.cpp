/*
 * Drives the undo and redo ring with 3x2 pictures whose first red byte is a state number, so
 * reading one pixel tells which snapshot came back. The fixture stores the opened picture as state
 * 0; an action then paints its number and takes a snapshot, in that order, because a snapshot
 * holds what the picture shows at that moment. Undo, Redo and Restore write a stored state back
 * into the same picture.
 */
#include <gtest/gtest.h>

#include "coloring_book/UndoHistory.h"
#include "platform/render/RenderTexture.h"

namespace colorwood {
namespace {

using engine::core::Color32;
using engine::render::RenderTexture;

// The picture's state number n is written into its first pixel.
void Paint(RenderTexture& picture, int n) {
    // The cast keeps the low byte, so a state number must lie within 0 to 255 to read back
    // unchanged.
    picture.ColorBuffer().SetPixel32(0, 0, {static_cast<std::uint8_t>(n), 0, 0, 255});
}
int State(const RenderTexture& picture) { return picture.ColorBuffer().GetPixel32(0, 0).r; }

class UndoHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The slots must exist in the picture's own size before the first snapshot, or
        // TakeScreenShot returns false.
        history.Allocate(3, 2);
        Paint(picture, 0);
        ASSERT_TRUE(history.TakeScreenShot(picture, true));
    }
    void Act(int n) {
        Paint(picture, n);
        ASSERT_TRUE(history.TakeScreenShot(picture, false));
    }

    UndoHistory history;
    RenderTexture picture{3, 2};
};

TEST_F(UndoHistoryTest, OneActionThenUndoRestoresTheOpenedState) {
    EXPECT_FALSE(history.CanUndo());
    Act(1);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_TRUE(history.Undo(picture));
    EXPECT_EQ(State(picture), 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo(picture));
    EXPECT_EQ(State(picture), 0);
}

TEST_F(UndoHistoryTest, TenActionsAllowNineUndosThenRedoAllTheWayBack) {
    // With the opened state these are eleven snapshots for ten slots: state 0 is overwritten and 1
    // becomes the oldest one left.
    for (int n = 1; n <= 10; ++n) Act(n);
    for (int n = 9; n >= 1; --n) {
        ASSERT_TRUE(history.Undo(picture));
        EXPECT_EQ(State(picture), n);
    }
    EXPECT_FALSE(history.CanUndo()) << "the ring holds ten pictures: nine steps back";
    EXPECT_FALSE(history.Undo(picture));
    for (int n = 2; n <= 10; ++n) {
        ASSERT_TRUE(history.Redo(picture));
        EXPECT_EQ(State(picture), n);
    }
    EXPECT_FALSE(history.Redo(picture));
    // The refused Redo must not move the position: one step back from 10 gives 9.
    EXPECT_TRUE(history.Undo(picture));
    EXPECT_EQ(State(picture), 9);
}

TEST_F(UndoHistoryTest, ANewActionAfterUndoEndsRedo) {
    Act(1);
    Act(2);
    ASSERT_TRUE(history.Undo(picture));
    // State 3 takes the place after state 1, where 2 was, so the next Undo lands on 1.
    Act(3);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo(picture));
    ASSERT_TRUE(history.Undo(picture));
    EXPECT_EQ(State(picture), 1) << "the undone state 2 is gone";
}

TEST_F(UndoHistoryTest, AFirstSnapshotStartsTheHistoryAgain) {
    Act(1);
    Act(2);
    Paint(picture, 7);
    history.Reset();
    ASSERT_TRUE(history.TakeScreenShot(picture, true));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.CurrentOrder, 0);
    EXPECT_EQ(history.Undocount, 0);
}

TEST_F(UndoHistoryTest, RestoreDropsWhatWasDrawnSinceTheLastSnapshotAndKeepsTheSteps) {
    Act(1);
    Paint(picture, 7);  // marks of a resting palm, never snapshotted
    EXPECT_TRUE(history.Restore(picture));
    EXPECT_EQ(State(picture), 1);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    ASSERT_TRUE(history.Undo(picture));
    EXPECT_EQ(State(picture), 0);
    // A picture of another size than the slots is refused.
    RenderTexture other{2, 2};
    EXPECT_FALSE(history.Restore(other));
    UndoHistory empty;
    EXPECT_FALSE(empty.Restore(picture));
}

TEST(UndoHistory, NothingHappensBeforeTheSlotsExistOrWithAnotherSize) {
    UndoHistory history;
    RenderTexture picture(3, 2);
    Paint(picture, 5);
    EXPECT_FALSE(history.Undo(picture));
    EXPECT_FALSE(history.Redo(picture));
    EXPECT_FALSE(history.TakeScreenShot(picture, true));
    // -1 means no snapshot yet; the refused one leaves it so.
    EXPECT_EQ(history.CurrentOrder, -1);
    history.Allocate(4, 4);
    EXPECT_FALSE(history.TakeScreenShot(picture, true));
    EXPECT_EQ(State(picture), 5);
}

}  // namespace
}  // namespace colorwood
