/*
 * Shared helpers for the level tests: they paint small pictures from letters, read and write files
 * in temporary folders, load level files and measure what a level's triangles cover. Pictures and
 * coverage count rows from the top while shapes use y upwards, so CoverageOf flips rows and
 * ShapeContainsPoint stays in level coordinates. Shape vertices are relative to the lower left
 * corner of the shape's bounds, and both functions allow for that.
 */
#include "tests/tools/levels/LevelTestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>

#include "color_by_number/DataLoader.h"

namespace tools::levels::test {

using colorwood::bynumber::DataLoader;
using colorwood::bynumber::Shape;
using colorwood::bynumber::ShapesData;

// The process id keeps parallel test programs apart and the counter keeps folders within one
// program apart. Clearing first removes what an earlier process with the same id may have left.
TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    m_path = std::filesystem::temp_directory_path() /
             ("colorwood-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    // The overload taking an error code reports a failed removal there instead of throwing, which
    // would end the program inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::vector<std::vector<int>> CoverageOf(const ShapesData& level) {
    const int w = level.imageWidth, h = level.imageHeight;
    std::vector<std::vector<int>> cover(std::size_t(w) * h);
    for (const Shape& shape : level.shapes) {
        const auto& v = shape.vertices;
        const auto& t = shape.triangles;
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const double ox = shape.bounds.minX, oy = shape.bounds.minY;
            const double ax = v.at(t[i]).x + ox, ay = v.at(t[i]).y + oy;
            double bx = v.at(t[i + 1]).x + ox, by = v.at(t[i + 1]).y + oy;
            double cx = v.at(t[i + 2]).x + ox, cy = v.at(t[i + 2]).y + oy;
            // Twice the signed area, negative for clockwise corners. Swapping b and c then makes
            // the triangle counter-clockwise, as the edge test requires.
            double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
            if (area == 0) continue;  // covers no pixel
            if (area < 0) {
                std::swap(bx, cx);
                std::swap(by, cy);
            }
            // Limits the scan to the triangle's box, clamped to the picture so that no index
            // leaves cover.
            const int x0 = std::max(0, int(std::floor(std::min({ax, bx, cx}))));
            const int x1 = std::min(w - 1, int(std::ceil(std::max({ax, bx, cx}))));
            const int y0 = std::max(0, int(std::floor(std::min({ay, by, cy}))));
            const int y1 = std::min(h - 1, int(std::ceil(std::max({ay, by, cy}))));
            // Counter-clockwise in y-up space: the inside is left of every edge. A pixel
            // centre on an edge belongs to the triangle only when the edge is a left edge
            // (going down) or a top edge (going left), so a centre on an edge two triangles
            // share counts once. All values are exact in doubles.
            const auto inside = [](double px, double py, double ux, double uy, double vx,
                                   double vy) {
                // In a square split from (0, 0) to (10, 10), the centre (0.5, 0.5) gives e = 0 in
                // both halves. The half whose edge runs down to (0, 0) takes it, and the other,
                // running up, does not.
                const double e = (vx - ux) * (py - uy) - (vy - uy) * (px - ux);
                if (e != 0) return e > 0;
                return vy < uy || (vy == uy && vx < ux);
            };
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    if (!inside(px, py, ax, ay, bx, by) || !inside(px, py, bx, by, cx, cy) ||
                        !inside(px, py, cx, cy, ax, ay)) {
                        continue;
                    }
                    // Two triangles of one shape over a pixel count twice: an overlap too.
                    cover[std::size_t(h - 1 - y) * w + x].push_back(shape.id);
                }
            }
        }
    }
    return cover;
}

// The point is inside when the three cross products do not have opposite signs. Zero counts as
// neither sign, which is what includes the edges.
bool ShapeContainsPoint(const Shape& shape, float x, float y) {
    const float px = x - float(shape.bounds.minX), py = y - float(shape.bounds.minY);
    const auto s = [](float ax, float ay, float bx, float by, float cx, float cy) {
        return (ax - cx) * (by - cy) - (bx - cx) * (ay - cy);
    };
    for (std::size_t i = 0; i + 2 < shape.triangles.size(); i += 3) {
        const auto& a = shape.vertices.at(shape.triangles[i]);
        const auto& b = shape.vertices.at(shape.triangles[i + 1]);
        const auto& c = shape.vertices.at(shape.triangles[i + 2]);
        // A triangle with no area gives three zeros for any point on its line, so the box check is
        // needed to refuse points beyond its ends.
        if (px < std::min({a.x, b.x, c.x}) || px > std::max({a.x, b.x, c.x}) ||
            py < std::min({a.y, b.y, c.y}) || py > std::max({a.y, b.y, c.y})) {
            continue;
        }
        const float d1 = s(px, py, a.x, a.y, b.x, b.y);
        const float d2 = s(px, py, b.x, b.y, c.x, c.y);
        const float d3 = s(px, py, c.x, c.y, a.x, a.y);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive)) return true;
    }
    return false;
}

ShapesData LoadLevel(const std::string& path) {
    DataLoader loader;
    // Wait must come before shData is read. A failed load is recorded without stopping, so the
    // caller still gets whatever the loader holds.
    loader.Start(std::optional<DataLoader::Bytes>(ReadBytes(path)));
    EXPECT_EQ(loader.Wait(), DataLoader::LoadResult::Complete) << path;
    return loader.shData();
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The first row sets the width: a shorter row makes at() throw, and the surplus of a longer one is
// ignored.
RgbaImage PaintPicture(const std::vector<std::string>& rows, const std::vector<Paint>& paints) {
    RgbaImage image(int(rows.at(0).size()), int(rows.size()));
    for (int row = 0; row < image.height; ++row) {
        for (int x = 0; x < image.width; ++x) {
            const char letter = rows[row].at(x);
            std::uint8_t* p = image.At(x, row);
            if (letter == '.') continue;
            p[3] = 255;
            if (letter == '#') continue;
            const auto it = std::find_if(paints.begin(), paints.end(), [&](const Paint& paint) {
                return paint.letter == letter;
            });
            // A letter without paint fails the test, but painting goes on so that each such pixel
            // is reported.
            if (it == paints.end()) {
                ADD_FAILURE() << "no paint for letter " << letter;
                continue;
            }
            p[0] = it->r;
            p[1] = it->g;
            p[2] = it->b;
        }
    }
    return image;
}

}  // namespace tools::levels::test
