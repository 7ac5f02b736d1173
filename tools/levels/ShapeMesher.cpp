#include "tools/levels/ShapeMesher.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace tools::levels {
namespace {

using colorwood::bynumber::Shape;

struct Run {
    int y;   // level row, y up
    int x0;  // first column
    int x1;  // last column, inclusive
};

struct Rect {
    int x0, y0, x1, y1;  // inclusive pixel columns and level rows
};

std::vector<Rect> MergeRuns(const std::vector<Run>& runs) {
    // runs come sorted by row, then by column.
    std::vector<Rect> rects;
    std::unordered_map<std::int64_t, int> open, next;
    int currentRow = -1;
    for (const Run& run : runs) {
        if (run.y != currentRow) {
            // Only rectangles that reached the row just below may grow into this one.
            if (run.y == currentRow + 1) {
                open.swap(next);
            } else {
                open.clear();
            }
            next.clear();
            currentRow = run.y;
        }
        const std::int64_t key = (std::int64_t(run.x0) << 32) | std::uint32_t(run.x1);
        auto it = open.find(key);
        int index;
        if (it != open.end()) {
            index = it->second;
            rects[index].y1 = run.y;
            open.erase(it);
        } else {
            index = int(rects.size());
            rects.push_back({run.x0, run.y, run.x1, run.y});
        }
        next[key] = index;
    }
    return rects;
}

}  // namespace

int ShapeMesher::NumberSize(float distance, int maxNumberSize) {
    // distance is one more than the distance from the centre pixel to the nearest edge pixel
    // of its region, and every pixel nearer than that edge pixel belongs to the region. The
    // number sits on the centre pixel's corner, up to 0.71 pixel from its centre, so a square
    // whose half-diagonal is distance - 2 holds only pixels of the region.
    const float radius = std::max(0.0f, distance - 2.0f);
    const int size = int(std::floor(radius * std::sqrt(2.0f)));
    return std::clamp(size, 1, std::max(1, maxNumberSize));
}

bool ShapeMesher::Mesh(const RegionMap& map, int maxNumberSize, std::vector<Shape>& shapes,
                       std::string& error) {
    const int width = map.Width(), height = map.Height();
    const std::vector<Region>& regions = map.Regions();
    std::vector<std::vector<Run>> runs(regions.size());
    // Bottom level row first, so every region's runs come sorted by row and column.
    for (int row = height - 1; row >= 0; --row) {
        const int y = height - 1 - row;
        int x = 0;
        while (x < width) {
            const int label = map.LabelAt(x, row);
            int end = x;
            while (end + 1 < width && map.LabelAt(end + 1, row) == label) ++end;
            if (label >= 0) runs[label].push_back({y, x, end});
            x = end + 1;
        }
    }

    shapes.clear();
    shapes.reserve(regions.size());
    for (std::size_t k = 0; k < regions.size(); ++k) {
        const Region& region = regions[k];
        const std::vector<Rect> rects = MergeRuns(runs[k]);
        int minX = width, minY = height, maxX = -1, maxY = -1;
        for (const Rect& r : rects) {
            minX = std::min(minX, r.x0);
            minY = std::min(minY, r.y0);
            maxX = std::max(maxX, r.x1);
            maxY = std::max(maxY, r.y1);
        }

        Shape shape;
        shape.id = int(k);
        shape.colorIndex = region.colorIndex;
        shape.bounds = Shape::ShapeBounds(minX, minY, maxX, maxY);
        shape.numberX = region.centerX;
        shape.numberY = height - 1 - region.centerRow;
        shape.numberSize = NumberSize(region.centerDistance, maxNumberSize);

        // Corners shared by neighbouring rectangles are stored once.
        std::unordered_map<std::int64_t, int> corner;
        auto vertex = [&](int x, int y) {
            const std::int64_t key = (std::int64_t(x) << 32) | std::uint32_t(y);
            auto [it, added] = corner.emplace(key, int(shape.vertices.size()));
            if (added) shape.vertices.push_back({float(x - minX), float(y - minY)});
            return it->second;
        };
        for (const Rect& r : rects) {
            const int a = vertex(r.x0, r.y0);
            const int b = vertex(r.x1 + 1, r.y0);
            const int c = vertex(r.x1 + 1, r.y1 + 1);
            const int d = vertex(r.x0, r.y1 + 1);
            if (shape.vertices.size() > std::size_t(kMaxVertices)) {
                error = "region " + std::to_string(k) + " needs more than " +
                        std::to_string(kMaxVertices) + " vertices; simplify the picture";
                return false;
            }
            // Counter-clockwise in the y-up level space.
            for (const int index : {a, b, c, a, c, d}) {
                shape.triangles.push_back(std::uint16_t(index));
            }
        }
        shapes.push_back(std::move(shape));
    }
    return true;
}

}  // namespace tools::levels
