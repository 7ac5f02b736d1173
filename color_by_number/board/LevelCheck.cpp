/*
 * Walks a level once and returns a sentence for the first broken rule, or an empty string. Each
 * shape has its geometry checked before its color index, and numbering is followed across shapes
 * with nextNewIndex and seen.
 */
#include "color_by_number/board/LevelCheck.h"

#include <cmath>

namespace colorwood::bynumber {

namespace {

std::string ShapeText(const Shape& shape) { return "shape " + std::to_string(shape.id); }

bool FarOut(float value) {
    // NaN compares false with everything, so the limit alone would let it through.
    return !std::isfinite(value) || std::fabs(value) > LevelCheck::kMaxCoordinate;
}

}  // namespace

std::string LevelCheck::Problem(const ShapesData& level) {
    if (level.imageWidth <= 0 || level.imageHeight <= 0 || level.imageWidth > kMaxPictureSide ||
        level.imageHeight > kMaxPictureSide) {
        return "picture size " + std::to_string(level.imageWidth) + " x " +
               std::to_string(level.imageHeight) + " is not usable";
    }
    const auto colorCount = static_cast<std::int64_t>(level.colors.size());
    std::int32_t nextNewIndex = 0;
    std::vector<bool> seen(level.colors.size(), false);
    for (const Shape& shape : level.shapes) {
        if (shape.triangles.size() % 3 != 0) {
            return ShapeText(shape) + " has " + std::to_string(shape.triangles.size()) +
                   " triangle indices, not a multiple of 3";
        }
        for (const std::uint16_t index : shape.triangles) {
            if (index >= shape.vertices.size()) {
                return ShapeText(shape) + " has triangle index " + std::to_string(index) +
                       " past its " + std::to_string(shape.vertices.size()) + " vertices";
            }
        }
        for (const engine::core::Vector2& v : shape.vertices) {
            // The stored and the shifted position are both tested, since each part can be in range
            // while the sum is not: 1000000 + 100000 exceeds the limit of 1048576.
            if (FarOut(v.x) || FarOut(v.y) || FarOut(v.x + float(shape.bounds.minX)) ||
                FarOut(v.y + float(shape.bounds.minY))) {
                return ShapeText(shape) + " has a vertex that is not a usable position";
            }
        }
        if (FarOut(float(shape.numberX)) || FarOut(float(shape.numberY))) {
            return ShapeText(shape) + " has its number far outside the picture";
        }
        // A negative index marks a shape without a number; its geometry has still been checked.
        if (shape.colorIndex < 0) continue;
        // Must precede the lookup in seen, which has one entry per palette color.
        if (shape.colorIndex >= colorCount) {
            return ShapeText(shape) + " has color index " + std::to_string(shape.colorIndex) +
                   " past the palette of " + std::to_string(colorCount);
        }
        if (seen[std::size_t(shape.colorIndex)]) continue;
        // Indices 0, 0, 1, 0, 2 pass; 0, 2 is refused because 1 was due. Palette colors that no
        // shape uses are accepted.
        if (shape.colorIndex != nextNewIndex) {
            return ShapeText(shape) + " introduces color index " +
                   std::to_string(shape.colorIndex) + " where " + std::to_string(nextNewIndex) +
                   " was due";
        }
        seen[std::size_t(shape.colorIndex)] = true;
        ++nextNewIndex;
    }
    if (nextNewIndex == 0) return "the level has no numbered shape";
    return {};
}

}  // namespace colorwood::bynumber
