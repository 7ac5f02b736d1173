// Feeds arbitrary bytes to the level loader as a level file. Whatever the bytes, the load must
// end (Complete or Error, never still running), without a crash, leak or sanitizer report, and
// any level it accepts must be safe for the board: whole triangles whose indices name
// vertices of their own shape, and ids that are file ordinals.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "color_by_number/DataLoader.h"
#include "color_by_number/LevelWriter.h"
#include "platform/core/Log.h"

namespace {

using colorwood::bynumber::DataLoader;
using colorwood::bynumber::LevelWriter;
using colorwood::bynumber::ShapesData;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckSafeForTheBoard(const ShapesData& data) {
    for (std::size_t k = 0; k < data.shapes.size(); ++k) {
        const auto& shape = data.shapes[k];
        Require(shape.id == static_cast<std::int32_t>(k));
        Require(!shape.Colored);
        Require(shape.triangles.size() % 3 == 0);
        for (std::uint16_t index : shape.triangles) Require(index < shape.vertices.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = [] {
        engine::core::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;

    DataLoader loader;
    loader.Start(std::vector<std::uint8_t>(bytes, bytes + size));
    const DataLoader::LoadResult result = loader.Wait();
    Require(result != DataLoader::LoadResult::InProgress);
    if (result != DataLoader::LoadResult::Complete) return 0;

    const ShapesData& data = loader.shData();
    CheckSafeForTheBoard(data);

    // What the loader accepts, the writer writes back in a form the loader accepts again,
    // with the same shapes in the same places.
    DataLoader again;
    again.Start(LevelWriter::Write(data));
    Require(again.Wait() == DataLoader::LoadResult::Complete);
    const ShapesData& reread = again.shData();
    Require(reread.imageWidth == data.imageWidth && reread.imageHeight == data.imageHeight);
    Require(reread.colors.size() == data.colors.size());
    Require(reread.shapes.size() == data.shapes.size());
    for (std::size_t k = 0; k < data.shapes.size(); ++k) {
        Require(reread.shapes[k].bounds == data.shapes[k].bounds);
        Require(reread.shapes[k].triangles == data.shapes[k].triangles);
        Require(reread.shapes[k].vertices.size() == data.shapes[k].vertices.size());
    }
    return 0;
}
