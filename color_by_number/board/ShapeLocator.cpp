/*
 * Files every shape under its color index into a uniform grid over the picture, then answers a tap
 * by testing the shapes listed in one cell. Build counts and places the shapes, and GetRegionAt
 * reads the result. Hits holds the tap rule for both the grid and the linear walk, so a change to
 * the rule belongs there, and Build's margin around small shapes must stay wide enough for it.
 * Build has to run again when shapes, bounds or numbers change, but not when a shape gets colored.
 */
#include "color_by_number/board/ShapeLocator.h"

#include <algorithm>
#include <cmath>

#include "color_by_number/board/RectMath.h"

namespace colorwood::bynumber {

namespace {

// Both sides must be under the limit: a strip 400 wide and 5 high keeps the exact triangle test.
bool IsSmall(const Shape& shape) {
    return shape.bounds.Width() < ShapeLocator::kSmallSide &&
           shape.bounds.Height() < ShapeLocator::kSmallSide;
}

// The cells [first, last] a range of picture pixels [low, high] covers, clamped to the grid;
// false when the range misses the grid.
bool CellRange(double low, double high, int cells, int& first, int& last) {
    // An inverted range covers nothing, so a shape with empty bounds is left out of the grid.
    if (high < low) return false;
    const double side = ShapeLocator::kCellSide;
    const double lowCell = std::floor(low / side);
    const double highCell = std::floor(high / side);
    // Compared as doubles before the casts below, since casting a double too large for an int is
    // undefined. With 32-pixel cells, the range -10 to 40 gives cells -1 and 1, clamped to 0 and
    // 1.
    if (highCell < 0 || lowCell > cells - 1) return false;
    first = int(std::max(0.0, lowCell));
    last = int(std::min(double(cells - 1), highCell));
    return true;
}

}  // namespace

bool ShapeLocator::IsPixelInRegion(const Shape& shape, std::int32_t selected, int x, int y) {
    if (shape.colorIndex != selected) return false;
    const Shape::ShapeBounds& b = shape.bounds;
    if (x < b.minX || x > b.maxX || y < b.minY || y > b.maxY) return false;
    // Vertices are relative to the box's minimum corner: with minX 100, a tap at x 130 is tested
    // at 30. Subtracting in double avoids integer overflow.
    const engine::core::Vector2 p{float(double(x) - b.minX), float(double(y) - b.minY)};
    // Drops an incomplete last triple, so 8 indices are read as 6.
    const std::size_t count = shape.triangles.size() / 3 * 3;
    const std::size_t vertexCount = shape.vertices.size();
    for (std::size_t i = 0; i < count; i += 3) {
        const std::uint16_t i0 = shape.triangles[i];
        const std::uint16_t i1 = shape.triangles[i + 1];
        const std::uint16_t i2 = shape.triangles[i + 2];
        // The board refuses such levels; a stray index still never reads past the vertices.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        if (RectMath::TriangleContainsPoint(p, shape.vertices[i0], shape.vertices[i1],
                                            shape.vertices[i2])) {
            return true;
        }
    }
    return false;
}

bool ShapeLocator::Hits(const Shape& shape, std::int32_t selected, int x, int y) {
    // Unnumbered regions carry negative indices; no selection makes them fillable.
    if (selected < 0) return false;
    // Once colored, a small shape loses its reach and falls through to the triangle test.
    if (shape.colorIndex == selected && !shape.Colored && IsSmall(shape)) {
        return RectMath::DistancePointToRectangle({float(x), float(y)}, shape.bounds) <= kReach;
    }
    return IsPixelInRegion(shape, selected, x, y);
}

int ShapeLocator::LinearRegionAt(const ShapesData& level, std::int32_t selected, int x, int y) {
    for (std::size_t k = 0; k < level.shapes.size(); ++k) {
        if (Hits(level.shapes[k], selected, x, y)) return int(k);
    }
    return -1;
}

void ShapeLocator::Build(const ShapesData& level) {
    m_numbers.clear();
    m_shapeCount = level.shapes.size();
    // The extra cell covers the remainder and guarantees at least one cell: a width of 1000 gives
    // 32 columns, reaching pixel 1023.
    m_cellsX = std::max(0, level.imageWidth) / kCellSide + 1;
    m_cellsY = std::max(0, level.imageHeight) / kCellSide + 1;
    std::int32_t numberCount = 0;
    for (const Shape& shape : level.shapes) {
        // Indices without a palette color don't count, so a stray huge one cannot inflate the
        // number of grids.
        if (shape.colorIndex >= 0 && std::size_t(shape.colorIndex) < level.colors.size()) {
            numberCount = std::max(numberCount, shape.colorIndex + 1);
        }
    }
    m_numbers.resize(std::size_t(numberCount));
    const std::size_t cells = std::size_t(m_cellsX) * std::size_t(m_cellsY);

    // Two passes: count each cell's shapes, then place them, so each number's grid is two
    // flat arrays.
    for (int pass = 0; pass < 2; ++pass) {
        for (NumberGrid& grid : m_numbers) {
            if (pass == 0) {
                grid.offsets.assign(cells + 1, 0);
            } else {
                // Running sums turn counts into start positions: {0, 2, 0, 3} becomes {0, 2, 2,
                // 5}, so the third cell owns items 2 to 4.
                for (std::size_t c = 0; c < cells; ++c) grid.offsets[c + 1] += grid.offsets[c];
                grid.items.assign(grid.offsets[cells], -1);
            }
        }
        // Write cursors, copied from the offsets so that placing shapes leaves the offsets intact.
        std::vector<std::vector<std::uint32_t>> fill(m_numbers.size());
        if (pass == 1) {
            for (std::size_t n = 0; n < m_numbers.size(); ++n) fill[n] = m_numbers[n].offsets;
        }
        for (std::size_t k = 0; k < level.shapes.size(); ++k) {
            const Shape& shape = level.shapes[k];
            if (shape.colorIndex < 0 || shape.colorIndex >= numberCount) continue;
            // Everything either rule can hit lies within kReach of the box.
            const Shape::ShapeBounds& b = shape.bounds;
            // Colored is ignored here because it changes after Build; Hits checks it at each tap.
            const double reach = IsSmall(shape) ? kReach : 0.0;
            int x0, x1, y0, y1;
            if (!CellRange(double(b.minX) - reach, double(b.maxX) + reach, m_cellsX, x0, x1) ||
                !CellRange(double(b.minY) - reach, double(b.maxY) + reach, m_cellsY, y0, y1)) {
                continue;
            }
            NumberGrid& grid = m_numbers[std::size_t(shape.colorIndex)];
            for (int cy = y0; cy <= y1; ++cy) {
                for (int cx = x0; cx <= x1; ++cx) {
                    const std::size_t cell = std::size_t(cy) * std::size_t(m_cellsX) + cx;
                    if (pass == 0) {
                        ++grid.offsets[cell + 1];
                    } else {
                        grid.items[fill[std::size_t(shape.colorIndex)][cell]++] = int(k);
                    }
                }
            }
        }
    }
}

int ShapeLocator::GetRegionAt(const ShapesData& level, std::int32_t selected, int x,
                              int y) const {
    if (level.shapes.size() != m_shapeCount) return LinearRegionAt(level, selected, x, y);
    if (selected < 0 || std::size_t(selected) >= m_numbers.size()) return -1;
    // Checked before dividing, because -5 / 32 truncates to 0 and would land in the first cell.
    if (x < 0 || y < 0) return -1;
    const int cx = x / kCellSide;
    const int cy = y / kCellSide;
    if (cx >= m_cellsX || cy >= m_cellsY) return -1;
    const NumberGrid& grid = m_numbers[std::size_t(selected)];
    const std::size_t cell = std::size_t(cy) * std::size_t(m_cellsX) + std::size_t(cx);
    for (std::uint32_t i = grid.offsets[cell]; i < grid.offsets[cell + 1]; ++i) {
        const int k = grid.items[i];
        if (Hits(level.shapes[std::size_t(k)], selected, x, y)) return k;
    }
    return -1;
}

}  // namespace colorwood::bynumber
