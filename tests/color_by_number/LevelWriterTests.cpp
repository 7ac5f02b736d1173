/*
 * Checks that a level written to bytes has a fixed layout and that the loader reads equal records
 * back. Some tests compare the writer's bytes with bytes spelled out by hand or put together by a
 * second writer; others pass Write's result to LoadNow and compare what the loader holds. The
 * spelled-out bytes are needed because a round trip alone would still pass if the writer and the
 * loader changed their layout in the same way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "color_by_number/DataLoader.h"
#include "color_by_number/LevelWriter.h"
#include "platform/core/Log.h"
#include "tests/color_by_number/LevelFixtures.h"

namespace {

using colorwood::bynumber::DataLoader;
using colorwood::bynumber::LevelWriter;
using colorwood::bynumber::Shape;
using colorwood::bynumber::ShapesData;
using colorwood::bynumber::testing::LoadNow;
using colorwood::bynumber::testing::MakeLevel;
using Bytes = std::vector<std::uint8_t>;

TEST(LevelWriter, WritesTheExactByteLayout) {
    ShapesData data;
    data.imageWidth = 258;
    data.imageHeight = -2;
    data.colors = {{1.0f, 0.0f, 128 / 255.0f, 1.0f}};
    Shape shape;
    shape.colorIndex = 0;
    shape.bounds = Shape::ShapeBounds::FromBox(10, 20, 5, 1);
    shape.numberX = 12;
    shape.numberY = 20;
    shape.numberSize = 7;
    shape.vertices = {{1.0f, -2.0f}};
    // Indices are 16 bits wide in memory but take four bytes each in the output, so 65535 must
    // widen to FF FF 00 00 and not to a negative number.
    shape.triangles = {0, 0, 65535};
    data.shapes = {shape};
    // Each value takes four bytes, least significant first: 258 is 0x0102 and goes out as 02 01 00
    // 00. The box goes out as x, y, width and height rather than as inclusive bounds, so x 10..14
    // is stored as 10 and 5. The color's alpha and the shape's id have no bytes here.
    const Bytes expected = {
        0x02, 0x01, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,  // 258, -2
        0x01, 0x00, 0x00, 0x00,                          // one color
        0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00,                                                  // one shape
        0x00, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00,  // 0, 10, 20
        0x05, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,                          // 5, 1
        0x0C, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,  // 12, 20, 7
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,  // (1, -2)
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0xFF, 0xFF, 0x00, 0x00,  // 0, 0, 65535
    };
    EXPECT_EQ(LevelWriter::Write(data), expected);
}

struct ChannelCase {
    const char* name;
    float value;
    std::int32_t stored;
};

class LevelWriterChannel : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(LevelWriterChannel, RoundsAndClampsToByteRange) {
    const ChannelCase c = GetParam();
    LevelWriter writer;
    // The alpha of 0.5 must leave no trace, since only three integers are expected.
    writer.PutColor({c.value, c.value, c.value, 0.5f});
    LevelWriter expected;
    for (int k = 0; k < 3; ++k) expected.PutInt(c.stored);
    EXPECT_EQ(writer.Bytes(), expected.Bytes());
}

// Half tells rounding from truncation: 0.50196 * 255 is just under 128 and must become 128, while
// 0.499 * 255 = 127.2 becomes 127. NaN needs its own case because comparisons with it are false,
// so a clamp may let it through.
INSTANTIATE_TEST_SUITE_P(
    Channels, LevelWriterChannel,
    ::testing::Values(ChannelCase{"Zero", 0.0f, 0}, ChannelCase{"One", 1.0f, 255},
                      ChannelCase{"Half", 0.50196f, 128}, ChannelCase{"BelowHalf", 0.499f, 127},
                      ChannelCase{"Above", 1.7f, 255}, ChannelCase{"Below", -0.2f, 0},
                      ChannelCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Taking the bytes must leave a writer that can be used again, with nothing of the first 4 + 4
// bytes in front of the next integer.
TEST(LevelWriter, TakeBytesEmptiesTheWriter) {
    LevelWriter writer;
    writer.PutInt(5);
    writer.PutFloat(0.5f);
    EXPECT_EQ(writer.TakeBytes().size(), 8u);
    EXPECT_TRUE(writer.Bytes().empty());
    writer.PutInt(1);
    EXPECT_EQ(writer.Bytes(), (Bytes{1, 0, 0, 0}));
}

// Random levels written and loaded back are the same records. Prints its seed on failure.
TEST(LevelWriter, RandomLevelsSurviveAWriteAndALoad) {
    engine::core::Log::SetEcho(false);
    const std::uint32_t baseSeed = 20240601;
    std::mt19937 sizes(baseSeed);
    for (std::uint32_t round = 0; round < 25; ++round) {
        const std::uint32_t seed = baseSeed + round;
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The sizes come from their own generator, so the traced seed alone does not give a
        // failing level back; its two counts are needed as well. Zero shapes is a possible draw,
        // zero colors is not.
        const int colors = std::uniform_int_distribution<int>(1, 40)(sizes);
        const int shapes = std::uniform_int_distribution<int>(0, 120)(sizes);
        const ShapesData level = MakeLevel(seed, colors, shapes, 40);
        DataLoader loader;
        ASSERT_EQ(LoadNow(loader, LevelWriter::Write(level)), DataLoader::LoadResult::Complete);
        EXPECT_TRUE(loader.shData() == level);
    }
}

TEST(LevelWriter, SpecialFloatsAreStoredBitForBit) {
    const std::vector<float> values = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::denorm_min(), -1e30f};
    ShapesData data;
    Shape shape;
    for (float v : values) shape.vertices.push_back({v, -v});
    data.shapes = {shape};
    DataLoader loader;
    ASSERT_EQ(LoadNow(loader, LevelWriter::Write(data)), DataLoader::LoadResult::Complete);
    const auto& read = loader.shData().shapes.at(0).vertices;
    ASSERT_EQ(read.size(), values.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        // 0.0f == -0.0f is true, so only the sign bit shows a lost minus. NaN is not among the
        // values because it never equals itself.
        EXPECT_EQ(std::signbit(read[k].x), std::signbit(values[k]));
        EXPECT_EQ(read[k].x, values[k]);
        EXPECT_EQ(read[k].y, -values[k]);
    }
}

}  // namespace
