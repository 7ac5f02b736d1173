// Writes the fuzzer's seed corpus: a few small levels, sound and broken, made with the
// level writer, one file each into the folder given as the only argument.
#include <cstdio>
#include <string>
#include <vector>

#include "color_by_number/LevelWriter.h"
#include "color_by_number/ShapesData.h"

namespace {

using colorwood::bynumber::LevelWriter;
using colorwood::bynumber::Shape;
using colorwood::bynumber::ShapesData;

// The file is closed even after a short write, and a failed close counts as failure too, since
// buffered bytes may only reach the disk then.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Vertices run from 0 to side, relative to the shape's own corner; only bounds and the number's
// place carry x and y. Square(1, 22, 0, 20) puts its number at (32, 10) with size 10. The two
// triangles share the diagonal from vertex 0 to vertex 2.
Shape Square(std::int32_t colorIndex, std::int32_t x, std::int32_t y, std::int32_t side) {
    Shape shape;
    shape.colorIndex = colorIndex;
    shape.bounds = Shape::ShapeBounds::FromBox(x, y, side, side);
    shape.numberX = x + side / 2;
    shape.numberY = y + side / 2;
    shape.numberSize = side / 2;
    const float s = static_cast<float>(side);
    shape.vertices = {{0, 0}, {s, 0}, {s, s}, {0, s}};
    shape.triangles = {0, 1, 2, 0, 2, 3};
    return shape;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];

    ShapesData empty;
    empty.imageWidth = 16;
    empty.imageHeight = 16;

    ShapesData small;
    small.imageWidth = 64;
    small.imageHeight = 64;
    small.colors = {{1, 0, 0, 1}, {0, 0.5f, 1, 1}, {1, 1, 0, 1}};
    // Color index -1 names no entry of the three-color table.
    small.shapes = {Square(0, 0, 0, 20), Square(1, 22, 0, 20), Square(-1, 44, 0, 20),
                    Square(2, 0, 22, 40)};

    LevelWriter wide;
    wide.PutShapesData(small);
    std::vector<std::uint8_t> withTrailing = wide.TakeBytes();
    // A whole level comes first, so these five bytes lie past its end.
    withTrailing.insert(withTrailing.end(), {0xDE, 0xAD, 0xBE, 0xEF, 0x01});

    std::vector<std::uint8_t> cut = LevelWriter::Write(small);
    cut.resize(cut.size() / 2);

    // Values are put one at a time so that the indices can exceed 16 bits. With three vertices,
    // 65537 is out of range, yet cut to 16 bits it becomes 1 and would pass a check made after
    // narrowing; 70000 becomes 4464 and would not.
    LevelWriter hostile;
    hostile.PutInt(8);
    hostile.PutInt(8);
    hostile.PutInt(0);
    hostile.PutInt(1);
    for (int k = 0; k < 8; ++k) hostile.PutInt(k);
    hostile.PutInt(3);
    for (int k = 0; k < 6; ++k) hostile.PutFloat(static_cast<float>(k));
    hostile.PutInt(3);
    hostile.PutInt(0);
    hostile.PutInt(65537);
    hostile.PutInt(70000);

    // The chain stops at the first failure and leaves the files already written. The folder must
    // exist, because fopen creates none.
    const bool ok = WriteFile(folder + "/empty", LevelWriter::Write(empty)) &&
                    WriteFile(folder + "/small", LevelWriter::Write(small)) &&
                    WriteFile(folder + "/trailing", withTrailing) &&
                    WriteFile(folder + "/cut", cut) &&
                    WriteFile(folder + "/indices", hostile.TakeBytes());
    if (!ok) {
        std::fprintf(stderr, "could not write the seed files into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
