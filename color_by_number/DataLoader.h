#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "color_by_number/ShapesData.h"
#include "color_by_number/Worker.h"

namespace colorwood::bynumber {

// Loads one color-by-number level file into a ShapesData on a background thread, while the
// board polls Check once per frame. One loader per picture load. Start, Check, Cancel, Wait
// and shData belong to the main thread.
//
// The file is a flat run of 4-byte little-endian values (i32 and f32): width, height, the
// palette count and its (r, g, b) triples, the shape count and the shape records. Every count
// is checked against the bytes left before anything is allocated, and every triangle index
// against its shape's vertex count; a file that fails a check ends as Error like a
// truncated one. Bytes after the last shape are ignored.
class DataLoader {
public:
    using Bytes = std::vector<std::uint8_t>;

    enum class LoadResult { InProgress = 0, Error = 1, Complete = 2 };

    // The job that parses one level file on the worker thread.
    class LoadWorker : public Worker {
    public:
        // levelFileBytes_ may be null, which reads as an empty file.
        explicit LoadWorker(std::shared_ptr<const Bytes> levelFileBytes_);
        ~LoadWorker() override;

        // Rewinds the read cursor to the start of the file.
        void Begin() override;
        // Parses the whole file into `data`, then stops itself, so it runs once.
        void DoWork() override;

        // Reads the 4 bytes at byteIndex as a little-endian i32 / f32 and moves byteIndex on
        // by 4. Throws WorkerError when fewer than 4 bytes remain.
        std::int32_t GetNextInt();
        float GetNextFloat();

        // Reads the level into `data`, looking at Stopping() between the header, the palette
        // and the shapes, and before each color and each shape. Throws WorkerError on a
        // truncated or inconsistent file.
        void ParseLevelFileContents();

        std::shared_ptr<const Bytes> levelFileBytes;
        // Read cursor, in bytes from the start of the file.
        std::size_t byteIndex = 0;
        // The level being built; the owner takes it once Stopped() is true and error empty.
        ShapesData data;
        // Optional; runs on the worker thread after each shape record has been added, with
        // the number of shapes parsed so far. Set it before StartWorker.
        std::function<void(int shapesParsed)> OnShapeParsed;

    private:
        void ParseColors();
        void ParseShapes();
        Shape ParseShape(std::int32_t k);
        void ParseShapePoints(Shape& shape);
        void ParseShapeTriangles(Shape& shape);

        std::size_t Remaining() const;
        // Fails unless count items of bytesEach bytes fit in the bytes left; count >= 0.
        void CheckRoom(std::int64_t count, std::size_t bytesEach, const char* what) const;
        [[noreturn]] void Fail(const std::string& message) const;
        std::string Where() const;

        // Where the parser is, for the error trace.
        const char* m_step = "start";
        std::int32_t m_shapeId = -1;
    };

    DataLoader() = default;
    // Cancels and joins a running load.
    ~DataLoader();
    DataLoader(const DataLoader&) = delete;
    DataLoader& operator=(const DataLoader&) = delete;

    // Keeps the bytes, resets shData() to an empty record and, when bytes are given, starts
    // parsing them on a new worker thread. Returns at once. Without bytes it logs
    // "Error loading btyes" and starts nothing. A load still running from an earlier Start is
    // cancelled and joined first.
    void Start(std::optional<Bytes> bytes);
    void Start(std::shared_ptr<const Bytes> bytes);

    // Non-blocking poll, once per frame. InProgress while there is no worker or it has not
    // finished. Complete once: the parsed level moves into shData() and the worker is
    // dropped (later polls see no worker again). Error on every poll after a failure, each
    // time logging "Error message: " followed by the worker's error.
    LoadResult Check();

    // The current result record: empty until a Check has returned Complete.
    ShapesData& shData() { return shapesData; }
    const ShapesData& shData() const { return shapesData; }

    // Asks a running load to stop at its next check point and waits for its thread. The next
    // Check then hands over what was parsed so far as Complete.
    void Cancel();

    // Blocks until the worker thread has ended, then returns Check(). For tools and tests
    // that have no frame loop; the board polls Check instead.
    LoadResult Wait();

    // Optional progress callback handed to each worker Start creates (see
    // LoadWorker::OnShapeParsed); it runs on the worker thread.
    std::function<void(int shapesParsed)> OnShapeParsed;

private:
    std::unique_ptr<LoadWorker> loadWorker;
    ShapesData shapesData;
    std::shared_ptr<const Bytes> levelBytesFile;
};

}  // namespace colorwood::bynumber
