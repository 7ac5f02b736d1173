#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "color_by_number/ShapesData.h"

namespace colorwood::bynumber::testing {

// A rectangle shape of number colorIndex covering pixels x..x+w-1, y..y+h-1: four vertices
// at its box's corners, two triangles.
inline Shape BoxShape(std::int32_t id, std::int32_t colorIndex, int x, int y, int w, int h) {
    Shape shape;
    shape.id = id;
    shape.colorIndex = colorIndex;
    shape.bounds = Shape::ShapeBounds::FromBox(x, y, w, h);
    shape.numberX = x + w / 2;
    shape.numberY = y + h / 2;
    shape.numberSize = std::min(w, h);
    shape.vertices = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    shape.triangles = {0, 1, 2, 0, 2, 3};
    return shape;
}

// A level of the given size with `colors` palette entries (k-th entry (k, 2k, 3k) / 255).
inline ShapesData Level(int width, int height, int colors, std::initializer_list<Shape> shapes) {
    ShapesData level;
    level.imageWidth = width;
    level.imageHeight = height;
    for (int k = 0; k < colors; ++k) {
        level.colors.push_back({k / 255.0f, 2 * k / 255.0f, 3 * k / 255.0f, 1.0f});
    }
    level.shapes = shapes;
    for (std::size_t k = 0; k < level.shapes.size(); ++k) level.shapes[k].id = std::int32_t(k);
    return level;
}

}  // namespace colorwood::bynumber::testing
