#pragma once

#include <cstdint>
#include <vector>

#include "color_by_number/Shape.h"
#include "platform/core/Math.h"

namespace colorwood::bynumber {

// A parsed color-by-number level: the picture's pixel space, its palette and its shapes, in
// file order. The board, its render layers and the level builder share it. A load that was
// cancelled leaves the lists it had not reached empty.
struct ShapesData {
    // Size of the picture's pixel space.
    std::int32_t imageWidth = 0;
    std::int32_t imageHeight = 0;
    // Palette; entry k is color index k. Channels are 0..1 (file value / 255), alpha 1.
    std::vector<engine::core::Color> colors;
    // Shapes in file order; shapes[k].id == k after loading.
    std::vector<Shape> shapes;

    bool operator==(const ShapesData&) const = default;
};

}  // namespace colorwood::bynumber
