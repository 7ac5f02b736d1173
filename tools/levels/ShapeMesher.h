#pragma once

#include <string>
#include <vector>

#include "color_by_number/Shape.h"
#include "tools/levels/RegionMap.h"

namespace tools::levels {

// Cuts the regions of a RegionMap into level shapes. The level's pixel space has its origin
// at the bottom-left corner with y up, so picture row r becomes level row height - 1 - r.
// Pixel (x, y) covers the unit square [x, x + 1] x [y, y + 1]; a shape's triangles cover
// exactly the squares of its pixels: each row's runs of pixels are merged with identical
// runs in the rows above into rectangles of two triangles each, so shapes never overlap and
// the integer corner (x, y) of any of its pixels lies inside the shape. The printed number is
// centred on the region's pixel farthest from its edge and sized so its box fits inside.
class ShapeMesher {
public:
    // Largest vertex count of one shape: triangle indices are kept as 16 bits.
    static constexpr int kMaxVertices = 65536;

    // One shape per region, in region order, ids from 0. maxNumberSize caps the number size
    // (picture pixels). Returns false and sets error when a region needs more vertices than
    // a shape can hold.
    static bool Mesh(const RegionMap& map, int maxNumberSize,
                     std::vector<colorwood::bynumber::Shape>& shapes, std::string& error);

    // The number size, in picture pixels, for a region whose centre has the edge distance
    // distance (RegionMap::EdgeDistance): the side of a square around the number that holds
    // only pixels of the region, at least 1.
    static int NumberSize(float distance, int maxNumberSize);
};

}  // namespace tools::levels
