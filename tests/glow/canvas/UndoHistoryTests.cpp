#include "glow/canvas/UndoHistory.h"

#include <gtest/gtest.h>

#include <vector>

namespace colorwood::glow {
namespace {

using Pixel = UndoHistory::Pixel;
using engine::render::RectInt;

constexpr int kW = 130, kH = 70;  // 3 x 2 tiles, the last ones partial
constexpr std::size_t kTileBytes = 64 * 64 * sizeof(Pixel);

std::vector<Pixel> Canvas(std::uint8_t value) {
    return std::vector<Pixel>(kW * kH, Pixel{value, value, value, 255});
}

// One action changing rect from `from` to the value `to`.
void Act(UndoHistory& history, std::vector<Pixel>& pixels, RectInt rect, std::uint8_t to) {
    history.Begin();
    history.Capture(rect, pixels);
    for (int y = rect.y; y < rect.yMax(); ++y)
        for (int x = rect.x; x < rect.xMax(); ++x) pixels[y * kW + x] = {to, to, to, 255};
    history.Commit();
}

TEST(UndoHistoryTest, KeepsTheTouchedTilesOncePerActionAndRestoresThem) {
    UndoHistory history(10, 1 << 30);
    history.Reset(kW, kH);
    std::vector<Pixel> pixels = Canvas(0);
    history.Begin();
    history.Capture({60, 10, 10, 10}, pixels);  // tiles 0 and 1
    history.Capture({62, 12, 3, 3}, pixels);    // the same again
    EXPECT_EQ(history.OpenTiles(), (std::vector<int>{0, 1}));
    history.Commit();
    EXPECT_EQ(history.Bytes(), 2 * kTileBytes);
    EXPECT_EQ(history.TileRect(5), (RectInt{128, 64, 2, 6}));
    std::vector<Pixel> changed = Canvas(9);
    EXPECT_EQ(history.Undo(changed), (RectInt{0, 0, 128, 64}));
    EXPECT_EQ(changed[10 * kW + 60].r, 0);
    EXPECT_EQ(changed[10 * kW + 129].r, 9);  // not kept, not restored
    EXPECT_TRUE(history.Undo(changed).IsEmpty());
}

TEST(UndoHistoryTest, HoldsTenActionsAndAMemoryCap) {
    UndoHistory history(10, 2 * kTileBytes);
    history.Reset(kW, kH);
    std::vector<Pixel> pixels = Canvas(0);
    for (int i = 1; i <= 12; ++i) Act(history, pixels, {0, 0, 1, 1}, static_cast<std::uint8_t>(i));
    EXPECT_EQ(history.Count(), 2u);  // the cap: two tiles
    UndoHistory counted(10, 1 << 30);
    counted.Reset(kW, kH);
    for (int i = 1; i <= 12; ++i) Act(counted, pixels, {0, 0, 1, 1}, static_cast<std::uint8_t>(i));
    EXPECT_EQ(counted.Count(), 10u);
    while (!counted.Undo(pixels).IsEmpty()) {
    }
    EXPECT_EQ(pixels[0].r, 2);  // as before the third action: the first two are gone
    // An action bigger than the cap (the whole canvas, 130x70 pixels) cannot be undone and
    // empties the history.
    Act(history, pixels, {0, 0, kW, kH}, 50);
    EXPECT_EQ(history.Count(), 0u);
    EXPECT_EQ(history.Bytes(), 0u);
}

TEST(UndoHistoryTest, AnActionWithoutTilesIsDropped) {
    UndoHistory history(10, 1 << 30);
    history.Reset(kW, kH);
    std::vector<Pixel> pixels = Canvas(0);
    history.Begin();
    history.Capture({-50, -50, 10, 10}, pixels);
    history.Commit();
    EXPECT_EQ(history.Count(), 0u);
}

}  // namespace
}  // namespace colorwood::glow
