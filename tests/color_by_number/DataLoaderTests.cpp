/*
 * Pins down the binary level format and the ways a load can fail. Files are built with LevelWriter
 * or as literal bytes and loaded through DataLoader, then either compared with what went in or
 * checked for a single logged error and an empty result. The layout is a run of 4-byte
 * little-endian values: image width and height, a palette count with three integers per colour, a
 * shape count, then for each shape eight integers, a counted list of vertex pairs and a counted
 * list of indices. The last tests call the worker's own reading methods on the test thread,
 * without a loader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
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
using colorwood::bynumber::WorkerError;
using colorwood::bynumber::testing::LoadNow;
using colorwood::bynumber::testing::MakeLevel;
using colorwood::bynumber::testing::MakeShape;
using engine::core::Log;
using engine::core::LogCapture;
using engine::core::LogLevel;
using LoadResult = DataLoader::LoadResult;
using Bytes = std::vector<std::uint8_t>;

class DataLoaderFormat : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }

    // Loads bytes and expects the load to fail; returns the logged error line.
    std::string LoadExpectingError(Bytes bytes) {
        // The capture must exist before the load starts, or the error line could be missed.
        LogCapture capture;
        DataLoader loader;
        EXPECT_EQ(LoadNow(loader, std::move(bytes)), LoadResult::Error);
        const auto lines = capture.Lines();
        // Leaving here keeps lines[0] from being read on an empty list. The empty string returned
        // then also fails any search the caller makes for a message.
        if (lines.size() != 1) {
            ADD_FAILURE() << "expected one log line, got " << lines.size();
            return {};
        }
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the result is 0 or npos.
        EXPECT_EQ(lines[0].text.rfind("Error message: ", 0), 0u) << lines[0].text;
        EXPECT_TRUE(loader.shData() == ShapesData{}) << "a failed load hands nothing over";
        return lines[0].text;
    }

    // A file head: width, height, no palette, shapeCount shapes to follow.
    static LevelWriter Head(std::int32_t shapeCount) {
        // These four values fill bytes 0 to 15, so the first shape record starts at byte 16. The
        // palette count of 0 means that no channels come between it and the shape count.
        LevelWriter writer;
        writer.PutInt(64);
        writer.PutInt(32);
        writer.PutInt(0);
        writer.PutInt(shapeCount);
        return writer;
    }

    // The eight leading fields of a shape record.
    static void PutRecordFields(LevelWriter& writer) {
        // Eight values take 32 bytes, and the caller must write the vertex count next.
        for (std::int32_t value : {0, 1, 2, 3, 4, 5, 6, 7}) writer.PutInt(value);
    }
};

TEST_F(DataLoaderFormat, SixteenByteFileIsAnEmptyLevel) {
    LevelWriter writer = Head(0);
    // Width, height, palette count and shape count at 4 bytes each; a shorter file could not hold
    // all four.
    ASSERT_EQ(writer.Bytes().size(), 16u);
    LogCapture capture;
    DataLoader loader;
    ASSERT_EQ(LoadNow(loader, writer.TakeBytes()), LoadResult::Complete);
    EXPECT_EQ(loader.shData().imageWidth, 64);
    EXPECT_EQ(loader.shData().imageHeight, 32);
    EXPECT_TRUE(loader.shData().colors.empty());
    EXPECT_TRUE(loader.shData().shapes.empty());
    EXPECT_TRUE(capture.Lines().empty());
}

// Bytes written out by hand, so the field order and byte order are pinned down without
// trusting the writer.
TEST_F(DataLoaderFormat, ReadsFieldsInFileOrderLittleEndian) {
    // The low byte comes first: 0x2C, 0x01 is 0x012C, or 300. Several values use their second or
    // third byte, so a reader with the wrong byte order could not pass.
    const Bytes bytes = {
        0x00, 0x04, 0x00, 0x00,                                                  // imageWidth 1024
        0x00, 0x03, 0x00, 0x00,                                                  // imageHeight 768
        0x01, 0x00, 0x00, 0x00,                                                  // colorCount 1
        0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00,  // 255, 0, 128
        0x01, 0x00, 0x00, 0x00,                                                  // shapeCount 1
        0xFF, 0xFF, 0xFF, 0xFF,                                                  // colorIndex -1
        0x0A, 0x00, 0x00, 0x00,                                                  // x 10
        0x14, 0x00, 0x00, 0x00,                                                  // y 20
        0x05, 0x00, 0x00, 0x00,                                                  // width 5
        0x01, 0x00, 0x00, 0x00,                                                  // height 1
        0x2C, 0x01, 0x00, 0x00,                                                  // numberX 300
        0x00, 0x00, 0x01, 0x00,                                                  // numberY 65536
        0x0C, 0x00, 0x00, 0x00,                                                  // numberSize 12
        0x03, 0x00, 0x00, 0x00,                                                  // vertexCount 3
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,                          // (1.0, -2.0)
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x41,                          // (0.0, 10.0)
        0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x80, 0x3E,                          // (1.5, 0.25)
        0x03, 0x00, 0x00, 0x00,                                                  // indexCount 3
        0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,  // 2, 65537, 0
    };
    DataLoader loader;
    ASSERT_EQ(LoadNow(loader, bytes), LoadResult::Complete);
    const ShapesData& data = loader.shData();
    EXPECT_EQ(data.imageWidth, 1024);
    EXPECT_EQ(data.imageHeight, 768);
    ASSERT_EQ(data.colors.size(), 1u);
    EXPECT_FLOAT_EQ(data.colors[0].r, 1.0f);
    EXPECT_FLOAT_EQ(data.colors[0].g, 0.0f);
    EXPECT_FLOAT_EQ(data.colors[0].b, 128.0f / 255.0f);
    EXPECT_NEAR(data.colors[0].b, 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(data.colors[0].a, 1.0f);
    ASSERT_EQ(data.shapes.size(), 1u);
    const Shape& shape = data.shapes[0];
    // The id is not stored in the file; it is the shape's position in the list, counted from 0.
    EXPECT_EQ(shape.id, 0);
    EXPECT_EQ(shape.colorIndex, -1);
    // The file stores a size but the bounds hold the last column and row, both inclusive: x 10
    // with width 5 ends at 10 + 5 - 1 = 14, and height 1 makes the last row equal to the first,
    // 20.
    EXPECT_EQ(shape.bounds, Shape::ShapeBounds(10, 20, 14, 20));
    EXPECT_EQ(shape.bounds.Width(), 5);
    EXPECT_EQ(shape.bounds.Height(), 1);
    EXPECT_EQ(shape.numberX, 300);
    EXPECT_EQ(shape.numberY, 65536);
    EXPECT_EQ(shape.numberSize, 12);
    const std::vector<engine::core::Vector2> vertices = {
        {1.0f, -2.0f}, {0.0f, 10.0f}, {1.5f, 0.25f}};
    EXPECT_EQ(shape.vertices, vertices);
    // 65,537 keeps its low 16 bits: 1.
    EXPECT_EQ(shape.triangles, (std::vector<std::uint16_t>{2, 1, 0}));
    // No field of the file sets this flag, so a freshly loaded shape starts uncoloured.
    EXPECT_FALSE(shape.Colored);
}

TEST_F(DataLoaderFormat, ShapesGetTheirOrdinalAsIdAndKeepEveryField) {
    const ShapesData level = MakeLevel(7, 5, 40, 12);
    DataLoader loader;
    ASSERT_EQ(LoadNow(loader, LevelWriter::Write(level)), LoadResult::Complete);
    ASSERT_EQ(loader.shData().shapes.size(), 40u);
    for (std::size_t k = 0; k < 40; ++k)
        EXPECT_EQ(loader.shData().shapes[k].id, static_cast<int>(k));
    EXPECT_TRUE(loader.shData() == level);
}

TEST_F(DataLoaderFormat, PaletteChannelsAreDividedBy255) {
    LevelWriter writer;
    writer.PutInt(1);
    writer.PutInt(1);
    writer.PutInt(3);
    // Nine channels make three colours; alpha is not stored and comes out as 1. In the third
    // colour, -255 becomes -1 and 51 becomes 51 / 255 = 0.2.
    for (std::int32_t channel : {255, 0, 128, 1, 2, 3, 300, -255, 51}) writer.PutInt(channel);
    writer.PutInt(0);
    DataLoader loader;
    ASSERT_EQ(LoadNow(loader, writer.TakeBytes()), LoadResult::Complete);
    const auto& colors = loader.shData().colors;
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0], (engine::core::Color{1.0f, 0.0f, 128 / 255.0f, 1.0f}));
    EXPECT_EQ(colors[1], (engine::core::Color{1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1.0f}));
    // Channels outside 0..255 are kept as read, not clamped.
    EXPECT_EQ(colors[2], (engine::core::Color{300 / 255.0f, -1.0f, 0.2f, 1.0f}));
}

TEST_F(DataLoaderFormat, TrailingBytesAreIgnored) {
    const ShapesData level = MakeLevel(3, 2, 3, 5);
    Bytes bytes = LevelWriter::Write(level);
    // Thirteen bytes are three whole values and one odd byte, so the tail is not even a whole
    // number of fields.
    for (int k = 0; k < 13; ++k) bytes.push_back(static_cast<std::uint8_t>(0xA5 + k));
    DataLoader loader;
    ASSERT_EQ(LoadNow(loader, bytes), LoadResult::Complete);
    EXPECT_TRUE(loader.shData() == level);
}

TEST_F(DataLoaderFormat, NegativeShapeVertexAndIndexCountsGiveEmptyLists) {
    LevelWriter writer = Head(1);
    PutRecordFields(writer);
    writer.PutInt(-4);  // vertex count
    writer.PutInt(-9);  // index count
    // A negative count here is taken as zero and no list bytes are skipped: after the vertex count
    // of -4, the very next value is read as the index count. The palette count differs, as a
    // negative one fails the load.
    LevelWriter negativeShapes = Head(-3);

    DataLoader loader;
    ASSERT_EQ(LoadNow(loader, writer.TakeBytes()), LoadResult::Complete);
    ASSERT_EQ(loader.shData().shapes.size(), 1u);
    EXPECT_TRUE(loader.shData().shapes[0].vertices.empty());
    EXPECT_TRUE(loader.shData().shapes[0].triangles.empty());

    DataLoader second;
    ASSERT_EQ(LoadNow(second, negativeShapes.TakeBytes()), LoadResult::Complete);
    EXPECT_TRUE(second.shData().shapes.empty());
}

TEST_F(DataLoaderFormat, EmptyFileFails) {
    const std::string line = LoadExpectingError({});
    EXPECT_NE(line.find("truncated"), std::string::npos) << line;
}

TEST_F(DataLoaderFormat, FileCutInAVertexListFails) {
    const ShapesData level = MakeLevel(11, 2, 2, 6);
    Bytes bytes = LevelWriter::Write(level);
    // Keep the head, the first shape whole, the second's fields, vertex count and 1.5 vertices.
    const std::size_t head = 4 * (3 + 3 * 2 + 1);
    // The 10 stands for the eight leading fields and the two counts. A vertex adds two floats and
    // an index one integer, each 4 bytes long, so the sum follows whatever sizes MakeLevel chose.
    const std::size_t firstShape =
        4 * (10 + 2 * level.shapes[0].vertices.size() + level.shapes[0].triangles.size());
    // The 4 * 9 covers the eight fields and the vertex count, and 12 bytes are one vertex of 8 and
    // half of another. The cut falls inside the list only if the second shape has at least two
    // vertices.
    bytes.resize(head + firstShape + 4 * 9 + 12);
    const std::string line = LoadExpectingError(bytes);
    // The error names the count, not a vertex, because the bytes the list needs are compared with
    // the 12 left before a vertex is read.
    EXPECT_NE(line.find("Level file too short: vertex count"), std::string::npos) << line;
    // The place of the error follows the message on a line of its own, and shapes are numbered
    // from 0, so the second is shape 1.
    EXPECT_NE(line.find("\nin vertex count of shape 1"), std::string::npos) << line;
}

TEST_F(DataLoaderFormat, EveryCutShortOfTheWholeFileFails) {
    const Bytes bytes = LevelWriter::Write(MakeLevel(5, 3, 4, 5));
    // Starts at the empty file and stops one byte short of the full one. Going byte by byte also
    // tries cuts in the middle of a 4-byte value.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // The checks that can fail sit in the shared helper, so this trace is what tells which cut
        // was being tried.
        SCOPED_TRACE("file cut to " + std::to_string(size) + " of " + std::to_string(bytes.size()));
        LoadExpectingError(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)));
    }
}

TEST_F(DataLoaderFormat, ErrorIsLoggedAgainOnEveryCheck) {
    LogCapture capture;
    DataLoader loader;
    // This load logs the first of the three lines counted below.
    ASSERT_EQ(LoadNow(loader, Bytes{1, 2, 3}), LoadResult::Error);
    EXPECT_EQ(loader.Check(), LoadResult::Error);
    EXPECT_EQ(loader.Check(), LoadResult::Error);
    EXPECT_EQ(capture.Count("Error message: "), 3u);
}

TEST_F(DataLoaderFormat, NegativePaletteCountFails) {
    LevelWriter writer;
    writer.PutInt(8);
    writer.PutInt(8);
    // With 0 here the same 16 bytes would be a valid empty level, so the sign of the count alone
    // makes the load fail.
    writer.PutInt(-1);
    writer.PutInt(0);
    const std::string line = LoadExpectingError(writer.TakeBytes());
    EXPECT_NE(line.find("negative palette count -1"), std::string::npos) << line;
}

// Counts are weighed against the bytes left before anything is allocated; a file of a few
// bytes must not be able to ask for gigabytes.
struct CountCase {
    // Used as the test's name suffix, so it must be unique in the list and hold only characters
    // that googletest accepts in names.
    const char* name;
    // When this is not zero the test writes nothing of the shapes, and the three counts below go
    // unused.
    std::int32_t paletteCount;
    std::int32_t shapeCount;
    std::int32_t vertexCount;
    std::int32_t indexCount;
    const char* expected;
};

// Joins the fixture's helpers with GetParam, so the parameterised test can build and load files
// like the plain ones.
class DataLoaderCounts : public DataLoaderFormat,
                         public ::testing::WithParamInterface<CountCase> {};

TEST_P(DataLoaderCounts, CountLargerThanTheRestOfTheFileFails) {
    const CountCase c = GetParam();
    LevelWriter writer;
    writer.PutInt(8);
    writer.PutInt(8);
    writer.PutInt(c.paletteCount);
    // A bad palette count has to stop the load at the palette, so only the padding follows it: 8
    // integers, or 32 bytes.
    if (c.paletteCount == 0) {
        writer.PutInt(c.shapeCount);
        PutRecordFields(writer);
        writer.PutInt(c.vertexCount);
        // At most three vertices are written. A count of 3 is therefore met in full and the load
        // goes on to the index count, while a huge count finds far too little data behind it.
        for (std::int32_t v = 0; v < c.vertexCount && v < 3; ++v) {
            writer.PutFloat(0.0f);
            writer.PutFloat(1.0f);
        }
        writer.PutInt(c.indexCount);
        for (std::int32_t i = 0; i < c.indexCount && i < 3; ++i) writer.PutInt(i);
    }
    // Padding that stays far below what the hostile count asks for.
    for (int k = 0; k < 8; ++k) writer.PutInt(0);
    const std::string line = LoadExpectingError(writer.TakeBytes());
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    EXPECT_NE(line.find("bytes but only"), std::string::npos) << line;
}

// A colour takes 12 bytes, a vertex 8 and an index 4, so 2147483647 colours need 25769803764
// bytes. The sums must be done in more than 32 bits: 0x40000000 * 8 is 2^33, which would wrap to 0
// and pass. PaletteJustTooBig tests the edge, with 3 * 12 = 36 bytes against 32 of padding. The
// index count is not a multiple of 3 either, yet the size is what must be reported.
INSTANTIATE_TEST_SUITE_P(
    Hostile, DataLoaderCounts,
    ::testing::Values(
        CountCase{"Palette", std::numeric_limits<std::int32_t>::max(), 0, 0, 0,
                  "palette count 2147483647 needs 25769803764"},
        CountCase{"PaletteJustTooBig", 3, 0, 0, 0,
                  "palette count 3 needs 36 bytes but only 32 remain"},
        CountCase{"Shapes", 0, std::numeric_limits<std::int32_t>::max(), 3, 3,
                  "shape count 2147483647 needs at least"},
        CountCase{"Vertices", 0, 1, 0x40000000, 0, "vertex count 1073741824 needs 8589934592"},
        CountCase{"Indices", 0, 1, 3, 0x7FFFFFF0, "index count 2147483632 needs 8589934528"}),
    [](const auto& info) { return std::string(info.param.name); });

struct IndexCase {
    const char* name;
    std::int32_t vertexCount;
    // The values as written to the file, before the loader cuts them to 16 bits.
    std::vector<std::int32_t> indices;
    const char* expected;  // empty when the shape loads
};

class DataLoaderIndices : public DataLoaderFormat,
                          public ::testing::WithParamInterface<IndexCase> {};

TEST_P(DataLoaderIndices, StoredIndexMustBeBelowTheVertexCount) {
    const IndexCase& c = GetParam();
    LevelWriter writer = Head(1);
    PutRecordFields(writer);
    writer.PutInt(c.vertexCount);
    for (std::int32_t v = 0; v < c.vertexCount; ++v) {
        writer.PutFloat(static_cast<float>(v));
        writer.PutFloat(0.0f);
    }
    // The count matches the list that follows, so no size check can fail here and only the rules
    // on indices decide the outcome.
    writer.PutInt(static_cast<std::int32_t>(c.indices.size()));
    for (std::int32_t index : c.indices) writer.PutInt(index);
    if (std::string(c.expected).empty()) {
        DataLoader loader;
        ASSERT_EQ(LoadNow(loader, writer.TakeBytes()), LoadResult::Complete);
        ASSERT_EQ(loader.shData().shapes.size(), 1u);
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            // The mask repeats the loader's cut: 65537 & 0xFFFF is 1, and -1 & 0xFFFF is 65535.
            EXPECT_EQ(loader.shData().shapes[0].triangles[i], c.indices[i] & 0xFFFF);
        }
        return;
    }
    const std::string line = LoadExpectingError(writer.TakeBytes());
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
}

// The range test applies to the low 16 bits, not to the stored value. 65538 + 65536 is 131074,
// which becomes 2 and fits 3 vertices, while 65539 becomes 3 and does not. -1 becomes 65535, valid
// with 65536 vertices but not with 4. In NotWholeTriangles each index is in range, so only the
// count of 4 can fail.
INSTANTIATE_TEST_SUITE_P(
    Indices, DataLoaderIndices,
    ::testing::Values(
        IndexCase{"InRange", 3, {0, 1, 2, 2, 1, 0}, ""},
        IndexCase{"HighBitsDropped", 3, {65536, 65537, 65538 + 65536}, ""},
        IndexCase{"NegativeKeepsLow16", 65536, {-1, 0, 1}, ""},
        IndexCase{"OnePastTheEnd",
                  3,
                  {0, 1, 3},
                  "triangle index 3 (low 16 bits 3) not below the shape's vertex count 3"},
        IndexCase{
            "HighBitsHideOutOfRange", 3, {65539, 0, 1}, "triangle index 65539 (low 16 bits 3)"},
        IndexCase{"NegativeOutOfRange", 4, {0, 1, -1}, "triangle index -1 (low 16 bits 65535)"},
        IndexCase{"NoVertices", 0, {0, 0, 0}, "vertex count 0"},
        IndexCase{
            "NotWholeTriangles", 3, {0, 1, 2, 0}, "index count 4 that is not a multiple of 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader primitives on their own, without a thread.
TEST(LoadWorkerReader, DecodesLittleEndianAtAnyOffset) {
    // One byte to skip, then six values of 4 bytes: 25 in all. In order they are 0x12345678, -1,
    // the smallest integer, 1.0, a NaN and a float whose only set bit is the lowest.
    const auto bytes = std::make_shared<const Bytes>(
        Bytes{0x99, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80,
              0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0xC0, 0x7F, 0x01, 0x00, 0x00, 0x00});
    DataLoader::LoadWorker worker(bytes);
    worker.Begin();
    EXPECT_EQ(worker.byteIndex, 0u);
    worker.byteIndex = 1;  // an odd offset: values are assembled byte by byte
    EXPECT_EQ(worker.GetNextInt(), 0x12345678);
    EXPECT_EQ(worker.byteIndex, 5u);
    EXPECT_EQ(worker.GetNextInt(), -1);
    EXPECT_EQ(worker.GetNextInt(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(worker.GetNextFloat(), 1.0f);
    // A NaN is not equal even to itself, so an equality check could not be used.
    EXPECT_TRUE(std::isnan(worker.GetNextFloat()));
    EXPECT_EQ(worker.byteIndex, 21u);
    EXPECT_FLOAT_EQ(worker.GetNextFloat(), 1.4e-45f);  // a subnormal comes through unchanged
    // The six values have used up the 25 bytes, so this read finds none left and must not move the
    // cursor.
    EXPECT_THROW(worker.GetNextInt(), WorkerError);
    EXPECT_EQ(worker.byteIndex, 25u);
}

TEST(LoadWorkerReader, ReadPastTheEndThrowsAndLeavesTheCursor) {
    // Seven bytes hold one whole value and three bytes of a second.
    DataLoader::LoadWorker worker(std::make_shared<const Bytes>(Bytes{1, 2, 3, 4, 5, 6, 7}));
    worker.Begin();
    EXPECT_EQ(worker.GetNextInt(), 0x04030201);
    try {
        worker.GetNextFloat();
        // Reached only if the read did not throw.
        FAIL() << "a read of 4 bytes with 3 left must throw";
    } catch (const WorkerError& e) {
        // The exception carries two texts: the message says what was lacking, and the trace says
        // where the cursor stood.
        EXPECT_NE(std::string(e.what()).find("only 3 remain"), std::string::npos) << e.what();
        EXPECT_NE(e.Trace().find("at byte 4 of 7"), std::string::npos) << e.Trace();
    }
    EXPECT_EQ(worker.byteIndex, 4u);
}

TEST(LoadWorkerReader, NullBytesReadAsAnEmptyFile) {
    // A worker without bytes must fail with the same exception as one whose file is too short, not
    // read through the null pointer.
    DataLoader::LoadWorker worker(nullptr);
    worker.Begin();
    EXPECT_THROW(worker.GetNextInt(), WorkerError);
}

TEST(LoadWorkerReader, StopAfterTheHeaderKeepsOnlyTheSize) {
    DataLoader::LoadWorker worker(
        std::make_shared<const Bytes>(LevelWriter::Write(MakeLevel(2, 3, 3, 4))));
    worker.Begin();
    // Asking for the stop before parsing, with no second thread, makes the point at which it is
    // noticed the same on every run.
    worker.Stop();
    // A stop is not an error: the call returns normally, having read the two size fields before
    // heeding the request.
    worker.ParseLevelFileContents();
    EXPECT_EQ(worker.data.imageWidth, 1024);
    EXPECT_EQ(worker.data.imageHeight, 768);
    EXPECT_TRUE(worker.data.colors.empty());
    EXPECT_TRUE(worker.data.shapes.empty());
    // Two integers of 4 bytes were read, so the cursor still stands before the palette count.
    EXPECT_EQ(worker.byteIndex, 8u);
}

}  // namespace
