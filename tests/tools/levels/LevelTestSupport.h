#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "color_by_number/ShapesData.h"
#include "tools/levels/RgbaImage.h"

namespace tools::levels::test {

// A folder under the system's temporary folder, removed again when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// For every pixel of the level (top row first), the ids of the shapes whose triangles
// contain the pixel's centre. Written independently of the builder: a plain edge-function
// test per triangle, so it checks the builder's meshes rather than repeating them.
std::vector<std::vector<int>> CoverageOf(const colorwood::bynumber::ShapesData& level);

// The board's own test: is the integer point (x, y) of the level inside a triangle of
// shape, edges included.
bool ShapeContainsPoint(const colorwood::bynumber::Shape& shape, float x, float y);

// Loads a level file through DataLoader; fails the calling test when it does not load.
colorwood::bynumber::ShapesData LoadLevel(const std::string& path);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// A picture painted from rows of letters: '#' black, '.' transparent, other letters
// colors from the table.
struct Paint {
    char letter;
    std::uint8_t r, g, b;
};
RgbaImage PaintPicture(const std::vector<std::string>& rows, const std::vector<Paint>& paints);

}  // namespace tools::levels::test
