#pragma once

#include <cstdint>
#include <vector>

#include "color_by_number/ShapesData.h"

namespace colorwood::bynumber {

// Finds the shape under a tap on the board. The rule, for the selected number:
// - a shape of that number, not colored, whose bounding box is under kSmallSide pixels both
//   ways, is hit by a tap up to kReach pixels from its box (so a child can fill a tiny
//   shape), with no triangle test;
// - any other shape of that number is hit by a tap inside one of its triangles;
// - shapes of other numbers, and unnumbered regions (a negative selection), are never hit;
// and the first shape in file order that is hit wins, so a tap on an already colored shape
// finds that shape (and changes nothing) before a small neighbour's reach.
//
// A grid over the picture keeps, for each number, the shapes that can be hit in each cell,
// in file order, so a tap tests a handful of shapes instead of the whole level. Build it
// once the level is loaded; the shapes' Colored flags are read at each query.
class ShapeLocator {
public:
    static constexpr int kSmallSide = 300;
    static constexpr float kReach = 10.0f;
    // Grid cell side, picture pixels.
    static constexpr int kCellSide = 32;

    // Indexes level; an empty level gives a locator that finds nothing.
    void Build(const ShapesData& level);

    // The index into level.shapes of the shape hit at picture pixel (x, y) with number
    // `selected`, or -1. level must be the one given to Build (with any Colored flags).
    int GetRegionAt(const ShapesData& level, std::int32_t selected, int x, int y) const;

    // The same rule by a plain walk over every shape; what the grid must agree with.
    static int LinearRegionAt(const ShapesData& level, std::int32_t selected, int x, int y);

    // Whether shape passes the tap test at (x, y) for `selected` (either rule above).
    static bool Hits(const Shape& shape, std::int32_t selected, int x, int y);
    // The triangle test alone: the shape's number is selected, (x, y) lies in its bounds
    // and in one of its triangles.
    static bool IsPixelInRegion(const Shape& shape, std::int32_t selected, int x, int y);

private:
    struct NumberGrid {
        // Shape indices of cell c are items[offsets[c] .. offsets[c + 1]), ascending.
        std::vector<std::uint32_t> offsets;
        std::vector<std::int32_t> items;
    };

    int m_cellsX = 0;
    int m_cellsY = 0;
    std::size_t m_shapeCount = 0;
    std::vector<NumberGrid> m_numbers;  // indexed by color index
};

}  // namespace colorwood::bynumber
