/*
 * Puts the pixel buffer MaskPixels through its life: made zeroed, uninitialized or empty, written,
 * moved, compared and viewed as a span. The first two tests walk kCounts, so the same checks run
 * below, at and above the size where the storage changes. A plain std::vector holding the wanted
 * colors serves as the expected value in most comparisons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "drawing_lib/MaskPixels.h"

namespace TelvaDrawing {
namespace {

constexpr Color32 kClear{0, 0, 0, 0};
// The limit is kept in bytes, so it is divided by the pixel size to give kCounts its neighbours
// one pixel below and above.
constexpr std::size_t kMapPixels = MaskPixels::kMapBytes / sizeof(Color32);

// Sizes on both sides of the switch between heap memory and mapped pages, up to a full
// 2048x2048 page.
const std::size_t kCounts[] = {
    1, 3, 1000, kMapPixels - 1, kMapPixels, kMapPixels + 1, 1000 * 1400, 2048 * 2048};

TEST(MaskPixelsTest, ZeroedMasksAreClearAndWritableEverywhere) {
    for (const std::size_t count : kCounts) {
        SCOPED_TRACE(testing::Message() << count << " pixels");
        MaskPixels mask = MaskPixels::Zeroed(count);
        ASSERT_EQ(mask.size(), count);
        ASSERT_FALSE(mask.empty());
        EXPECT_TRUE(std::all_of(mask.begin(), mask.end(), [](Color32 c) { return c == kClear; }));
        // A pixel on every 4 KiB page and the very last one: each page is really usable.
        for (std::size_t i = 0; i < count; i += 1024) {
            // Steps of 1024 leave the low byte of i at 0, so these pixels become {0, 1, 2, 3},
            // which still differs from kClear.
            mask[i] = {static_cast<std::uint8_t>(i), 1, 2, 3};
        }
        // With a count of 1 this overwrites the pixel the loop has just set.
        mask[count - 1] = {9, 9, 9, 9};
        // Stopping at i + 1 < count leaves out the last pixel, which now holds nines; for a count
        // of 1 the loop does not run.
        for (std::size_t i = 0; i + 1 < count; i += 1024) {
            ASSERT_EQ(mask[i], (Color32{static_cast<std::uint8_t>(i), 1, 2, 3})) << "pixel " << i;
        }
        EXPECT_EQ(mask[count - 1], (Color32{9, 9, 9, 9}));
        // From 3 pixels on, index 1 is neither a multiple of 1024 nor the last one, so it must
        // still be clear.
        if (count > 2) {
            EXPECT_EQ(mask[1], kClear);
        }
    }
}

TEST(MaskPixelsTest, UninitializedMasksHoldWhatIsWritten) {
    for (const std::size_t count : kCounts) {
        SCOPED_TRACE(testing::Message() << count << " pixels");
        // The content is unspecified until the fill, so nothing but the size is checked before it.
        MaskPixels mask = MaskPixels::Uninitialized(count);
        ASSERT_EQ(mask.size(), count);
        std::fill(mask.begin(), mask.end(), Color32{1, 2, 3, 4});
        EXPECT_EQ(mask, std::vector<Color32>(count, Color32{1, 2, 3, 4}));
    }
}

TEST(MaskPixelsTest, ZeroPixelsGiveAnEmptyMask) {
    MaskPixels masks[] = {MaskPixels(), MaskPixels::Zeroed(0), MaskPixels::Uninitialized(0)};
    for (const MaskPixels& mask : masks) {
        EXPECT_TRUE(mask.empty());
        EXPECT_EQ(mask.size(), 0u);
        EXPECT_EQ(mask.begin(), mask.end());
        EXPECT_EQ(mask, std::vector<Color32>{});
    }
}

TEST(MaskPixelsTest, CountsBeyondMemoryThrow) {
    // Half the range of size_t times the size of a pixel no longer fits in size_t. Both factories
    // must throw for it and not hand out a block of a wrapped size.
    const std::size_t huge = std::numeric_limits<std::size_t>::max() / 2;
    EXPECT_THROW(MaskPixels::Zeroed(huge), std::bad_alloc);
    EXPECT_THROW(MaskPixels::Uninitialized(huge), std::bad_alloc);
}

TEST(MaskPixelsTest, MovingHandsOverThePixels) {
    for (const std::size_t count : {std::size_t{8}, kMapPixels * 2}) {
        SCOPED_TRACE(testing::Message() << count << " pixels");
        MaskPixels first = MaskPixels::Zeroed(count);
        first[count / 2] = {5, 6, 7, 8};
        // The address is kept from before the move: finding it again in the new owner proves the
        // block was handed over and not copied.
        const Color32* pixels = first.data();
        MaskPixels second = std::move(first);
        EXPECT_EQ(second.data(), pixels);
        EXPECT_EQ(second.size(), count);
        EXPECT_EQ(second[count / 2], (Color32{5, 6, 7, 8}));
        // The old owner gives up the pixels; reassigning the new one releases the old block.
        EXPECT_TRUE(first.empty());  // NOLINT(bugprone-use-after-move): moved-from state is set
        second = MaskPixels::Zeroed(3);
        EXPECT_EQ(second, std::vector<Color32>(3, kClear));
    }
}

TEST(MaskPixelsTest, ComparesSizeAndEveryPixel) {
    MaskPixels mask = MaskPixels::Zeroed(4);
    mask[2] = {1, 1, 1, 1};
    EXPECT_EQ(mask, (std::vector<Color32>{kClear, kClear, {1, 1, 1, 1}, kClear}));
    EXPECT_FALSE(mask == (std::vector<Color32>{kClear, kClear, {1, 1, 1, 2}, kClear}));
    // A vector that is a mere prefix of the mask, or one pixel longer as in the next line, must
    // not count as equal.
    EXPECT_FALSE(mask == (std::vector<Color32>{kClear, kClear, {1, 1, 1, 1}}));
    EXPECT_FALSE(mask == (std::vector<Color32>{kClear, kClear, {1, 1, 1, 1}, kClear, kClear}));
    MaskPixels other = MaskPixels::Uninitialized(4);
    std::copy(mask.begin(), mask.end(), other.begin());
    EXPECT_EQ(mask, other);
    other[3] = {0, 0, 0, 1};
    EXPECT_FALSE(mask == other);
    EXPECT_EQ(mask.ToVector(), (std::vector<Color32>{kClear, kClear, {1, 1, 1, 1}, kClear}));
}

TEST(MaskPixelsTest, ViewsAsASpan) {
    MaskPixels mask = MaskPixels::Zeroed(5);
    // The span refers to the mask's own memory, so the write through it shows up in the const view
    // below.
    const std::span<Color32> pixels = mask;
    pixels[4] = {7, 7, 7, 7};
    const MaskPixels& constMask = mask;
    const std::span<const Color32> view = constMask;
    EXPECT_EQ(view.data(), mask.data());
    EXPECT_EQ(view.size(), 5u);
    EXPECT_EQ(view[4], (Color32{7, 7, 7, 7}));
}

}  // namespace
}  // namespace TelvaDrawing
