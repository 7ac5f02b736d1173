/*
 * Turns the bytes of one level file into a ShapesData on a worker thread. Start shares the bytes
 * with a LoadWorker, whose DoWork reads header, palette and shapes through the single cursor
 * byteIndex, so the order of the reads is the file format. A failed check throws a WorkerError,
 * which Worker::Run turns into the worker's error text. Check waits for the stopped flag, then
 * either moves the parsed data into shapesData or reports that error. The worker's data and cursor
 * have no lock of their own, so the owner must leave them alone until then.
 */
#include "color_by_number/DataLoader.h"

#include <utility>

#include "color_by_number/LittleEndian.h"
#include "platform/core/Log.h"

namespace colorwood::bynumber {

using engine::core::Color;
using engine::core::Log;
using engine::core::Vector2;

namespace {

// Sizes follow from the 4-byte value: 12 bytes for a color, 8 for a vertex, 40 for the smallest
// shape. They must change together with the reads below and the writes in LevelWriter.
constexpr std::size_t kValueBytes = 4;
constexpr std::size_t kColorBytes = 3 * kValueBytes;
constexpr std::size_t kVertexBytes = 2 * kValueBytes;
// Eight fields, the vertex count and the index count: a record with no vertices or indices.
constexpr std::size_t kSmallestShapeBytes = 10 * kValueBytes;

}  // namespace

// ---- LoadWorker ----

DataLoader::LoadWorker::LoadWorker(std::shared_ptr<const Bytes> levelFileBytes_)
    : levelFileBytes(levelFileBytes_ ? std::move(levelFileBytes_)
                                     : std::make_shared<const Bytes>()) {}

DataLoader::LoadWorker::~LoadWorker() {
    // The thread reads this object's members until it ends, so it must end before they go.
    Stop();
    Join();
}

void DataLoader::LoadWorker::Begin() { byteIndex = 0; }

void DataLoader::LoadWorker::DoWork() {
    data = ShapesData{};
    ParseLevelFileContents();
    // Ends the loop in Worker::Run. Without it DoWork would run again with the cursor already past
    // the level, and the finished data would be replaced.
    Stop();
}

std::size_t DataLoader::LoadWorker::Remaining() const {
    const std::size_t size = levelFileBytes->size();
    // The comparison keeps the unsigned subtraction from wrapping to a huge count if the cursor is
    // ever past the end.
    return byteIndex < size ? size - byteIndex : 0;
}

std::string DataLoader::LoadWorker::Where() const {
    // Builds text such as "in vertices of shape 3, at byte 96 of 400"; the shape part is left out
    // while m_shapeId is -1.
    std::string where = std::string("in ") + m_step;
    if (m_shapeId >= 0) where += " of shape " + std::to_string(m_shapeId);
    where +=
        ", at byte " + std::to_string(byteIndex) + " of " + std::to_string(levelFileBytes->size());
    return where;
}

void DataLoader::LoadWorker::Fail(const std::string& message) const {
    throw WorkerError(message, Where());
}

void DataLoader::LoadWorker::CheckRoom(std::int64_t count, std::size_t bytesEach,
                                       const char* what) const {
    // count < 2^31 and bytesEach <= 40, so the product cannot overflow 64 bits.
    const std::uint64_t needed = static_cast<std::uint64_t>(count) * bytesEach;
    // The count itself has already been read, so only its items are measured: 3 colors need 36
    // bytes and fail when 30 remain.
    if (needed > Remaining()) {
        // Shapes vary in length, so their 40 bytes each are worded as a minimum.
        Fail(std::string("Level file too short: ") + what + " " + std::to_string(count) +
             " needs " + (bytesEach == kSmallestShapeBytes ? "at least " : "") +
             std::to_string(needed) + " bytes but only " + std::to_string(Remaining()) + " remain");
    }
}

std::int32_t DataLoader::LoadWorker::GetNextInt() {
    // The cursor moves only after a successful read, so a failure reports the byte where the
    // missing value should begin.
    if (Remaining() < kValueBytes) {
        Fail("Level file truncated: 4 bytes needed at byte " + std::to_string(byteIndex) +
             " but only " + std::to_string(Remaining()) + " remain");
    }
    const std::int32_t value = LittleEndian::ReadI32(levelFileBytes->data() + byteIndex);
    byteIndex += kValueBytes;
    return value;
}

float DataLoader::LoadWorker::GetNextFloat() {
    if (Remaining() < kValueBytes) {
        Fail("Level file truncated: 4 bytes needed at byte " + std::to_string(byteIndex) +
             " but only " + std::to_string(Remaining()) + " remain");
    }
    const float value = LittleEndian::ReadF32(levelFileBytes->data() + byteIndex);
    byteIndex += kValueBytes;
    return value;
}

void DataLoader::LoadWorker::ParseLevelFileContents() {
    m_step = "header";
    m_shapeId = -1;
    data.imageWidth = GetNextInt();
    data.imageHeight = GetNextInt();
    // A stop is not an error: returning here keeps the header and leaves both lists empty.
    if (Stopping()) return;
    ParseColors();
    if (Stopping()) return;
    ParseShapes();
}

void DataLoader::LoadWorker::ParseColors() {
    m_step = "palette count";
    const std::int32_t count = GetNextInt();
    // Must come before CheckRoom, which casts the count to unsigned and needs it to be zero or
    // more.
    if (count < 0) Fail("Level file has a negative palette count " + std::to_string(count));
    CheckRoom(count, kColorBytes, "palette count");
    m_step = "palette";
    data.colors.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) {
        if (Stopping()) break;
        const std::int32_t r = GetNextInt();
        const std::int32_t g = GetNextInt();
        const std::int32_t b = GetNextInt();
        // Maps 0..255 onto 0..1, so 51 becomes 0.2. Values outside that range are not clamped
        // here.
        data.colors.push_back(Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                                    static_cast<float>(b) / 255.0f, 1.0f});
    }
}

void DataLoader::LoadWorker::ParseShapes() {
    m_step = "shape count";
    const std::int32_t count = GetNextInt();
    // A count of zero or less is an empty level, as the format has always allowed.
    if (count <= 0) return;
    // With 400 bytes left at most 10 shapes pass. This bounds the reserve below; whether each
    // longer record fits is checked as it is parsed.
    CheckRoom(count, kSmallestShapeBytes, "shape count");
    data.shapes.reserve(static_cast<std::size_t>(count));
    for (std::int32_t k = 0; k < count; ++k) {
        if (Stopping()) break;
        data.shapes.push_back(ParseShape(k));
        // Called after the push, so the first shape reports 1. An exception from the callback ends
        // the load as an error through Worker::Run.
        if (OnShapeParsed) OnShapeParsed(static_cast<int>(data.shapes.size()));
    }
    m_shapeId = -1;
}

Shape DataLoader::LoadWorker::ParseShape(std::int32_t k) {
    m_shapeId = k;
    m_step = "shape record";
    Shape shape;
    shape.id = k;
    shape.colorIndex = GetNextInt();
    // Separate statements fix the read order; as arguments of FromBox the calls could be evaluated
    // in any order and mix up the box.
    const std::int32_t x = GetNextInt();
    const std::int32_t y = GetNextInt();
    const std::int32_t width = GetNextInt();
    const std::int32_t height = GetNextInt();
    shape.bounds = Shape::ShapeBounds::FromBox(x, y, width, height);
    shape.numberX = GetNextInt();
    shape.numberY = GetNextInt();
    shape.numberSize = GetNextInt();
    // Vertices must be parsed before triangles, because the index check compares against
    // shape.vertices.size().
    ParseShapePoints(shape);
    ParseShapeTriangles(shape);
    return shape;
}

void DataLoader::LoadWorker::ParseShapePoints(Shape& shape) {
    m_step = "vertex count";
    const std::int32_t count = GetNextInt();
    // A shape without vertices is accepted, but then any triangle index fails, since none is below
    // 0.
    if (count <= 0) return;
    CheckRoom(count, kVertexBytes, "vertex count");
    m_step = "vertices";
    shape.vertices.resize(static_cast<std::size_t>(count));
    // CheckRoom has made sure every vertex is there, so the loop reads without re-checking.
    const std::uint8_t* read = levelFileBytes->data() + byteIndex;
    for (Vector2& vertex : shape.vertices) {
        vertex.x = LittleEndian::ReadF32(read);
        vertex.y = LittleEndian::ReadF32(read + kValueBytes);
        read += kVertexBytes;
    }
    byteIndex += static_cast<std::size_t>(count) * kVertexBytes;
}

void DataLoader::LoadWorker::ParseShapeTriangles(Shape& shape) {
    m_step = "index count";
    const std::int32_t count = GetNextInt();
    if (count <= 0) return;
    CheckRoom(count, kValueBytes, "index count");
    // The board and the render layers read indices three at a time.
    if (count % 3 != 0) {
        Fail("Level file has an index count " + std::to_string(count) +
             " that is not a multiple of 3");
    }
    m_step = "indices";
    const std::size_t vertexCount = shape.vertices.size();
    shape.triangles.resize(static_cast<std::size_t>(count));
    // CheckRoom has made sure every index is there, so the loop reads without re-checking.
    const std::uint8_t* read = levelFileBytes->data() + byteIndex;
    for (std::uint16_t& index : shape.triangles) {
        const std::int32_t stored = LittleEndian::ReadI32(read);
        // Only the low 16 bits are kept, as level files have always been read.
        index = static_cast<std::uint16_t>(static_cast<std::uint32_t>(stored) & 0xFFFFu);
        // The test uses the kept 16 bits: a stored 65538 counts as 2 and passes with three
        // vertices, while -1 becomes 65535.
        if (index >= vertexCount) {
            Fail("Level file has triangle index " + std::to_string(stored) + " (low 16 bits " +
                 std::to_string(index) + ") not below the shape's vertex count " +
                 std::to_string(vertexCount));
        }
        read += kValueBytes;
        // Advanced per index, unlike the vertex loop, because this loop can fail and Where must
        // point at the offending index.
        byteIndex += kValueBytes;
    }
}

// ---- DataLoader ----

DataLoader::~DataLoader() { Cancel(); }

void DataLoader::Start(std::optional<Bytes> bytes) {
    // No bytes and zero bytes differ: an empty optional starts no worker, while an empty vector
    // starts one that fails on the header.
    if (bytes) {
        Start(std::make_shared<const Bytes>(std::move(*bytes)));
    } else {
        Start(std::shared_ptr<const Bytes>());
    }
}

void DataLoader::Start(std::shared_ptr<const Bytes> bytes) {
    if (loadWorker) {
        // Two jobs must never write the same record; the older one is finished off first.
        Cancel();
        loadWorker.reset();
    }
    levelBytesFile = std::move(bytes);
    // Cleared before the null check, so a Start without bytes does not leave the previous picture
    // in place.
    shapesData = ShapesData{};
    if (!levelBytesFile) {
        Log::Error("Error loading btyes");
        return;
    }
    loadWorker = std::make_unique<LoadWorker>(levelBytesFile);
    // Copied before the thread starts, since the worker reads it without a lock; changing the
    // loader's callback later does not affect this load.
    loadWorker->OnShapeParsed = OnShapeParsed;
    loadWorker->StartWorker();
}

DataLoader::LoadResult DataLoader::Check() {
    if (!loadWorker) return LoadResult::InProgress;
    // Seeing Stopped under the worker's lock is what makes its data and error visible here.
    if (!loadWorker->Stopped()) return LoadResult::InProgress;
    if (loadWorker->error.empty()) {
        shapesData = std::move(loadWorker->data);
        // The thread may still be leaving SetStopped; the worker's destructor joins it.
        loadWorker.reset();
        return LoadResult::Complete;
    }
    Log::Error("Error message: " + loadWorker->error);
    return LoadResult::Error;
}

void DataLoader::Cancel() {
    if (!loadWorker) return;
    // Stop comes first, or Join would wait for the whole parse. If it lands before the first
    // DoWork, the data stays an empty level.
    loadWorker->Stop();
    loadWorker->Join();
}

DataLoader::LoadResult DataLoader::Wait() {
    // Once joined, the worker has set its stopped flag, so Check gives Complete or Error. Without
    // a worker, as after an earlier Complete, it gives InProgress.
    if (loadWorker) loadWorker->Join();
    return Check();
}

}  // namespace colorwood::bynumber
