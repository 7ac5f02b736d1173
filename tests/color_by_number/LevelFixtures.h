#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "color_by_number/DataLoader.h"
#include "color_by_number/LevelWriter.h"
#include "color_by_number/ShapesData.h"

namespace colorwood::bynumber::testing {

// Loads bytes the way a tool without a frame loop does and returns the loader's result.
inline DataLoader::LoadResult LoadNow(DataLoader& loader, std::vector<std::uint8_t> bytes) {
    loader.Start(std::move(bytes));
    return loader.Wait();
}

// A shape whose fields all differ, so a field read in the wrong order shows.
inline Shape MakeShape(std::int32_t id, std::int32_t colorIndex, std::int32_t vertexCount) {
    Shape shape;
    shape.id = id;
    shape.colorIndex = colorIndex;
    shape.bounds = Shape::ShapeBounds::FromBox(3 + id, 7 + id, 11 + id, 13 + id);
    shape.numberX = 17 + id;
    shape.numberY = 19 + id;
    shape.numberSize = 23 + id;
    for (std::int32_t v = 0; v < vertexCount; ++v) {
        shape.vertices.push_back({0.5f * static_cast<float>(v), 0.25f + static_cast<float>(id)});
    }
    for (std::int32_t v = 0; v + 2 < vertexCount; ++v) {
        shape.triangles.push_back(0);
        shape.triangles.push_back(static_cast<std::uint16_t>(v + 1));
        shape.triangles.push_back(static_cast<std::uint16_t>(v + 2));
    }
    return shape;
}

// A level of shapeCount shapes over a palette whose channels are exact multiples of 1/255,
// so a write and a load give back equal records.
inline ShapesData MakeLevel(std::uint32_t seed, int colorCount, int shapeCount, int maxVertices) {
    std::mt19937 random(seed);
    ShapesData data;
    data.imageWidth = 1024;
    data.imageHeight = 768;
    std::uniform_int_distribution<int> channel(0, 255);
    for (int k = 0; k < colorCount; ++k) {
        data.colors.push_back(
            {channel(random) / 255.0f, channel(random) / 255.0f, channel(random) / 255.0f, 1.0f});
    }
    std::uniform_int_distribution<int> vertices(3, maxVertices);
    std::uniform_int_distribution<int> color(-1, colorCount - 1);
    std::uniform_real_distribution<float> coordinate(-50.0f, 500.0f);
    for (int k = 0; k < shapeCount; ++k) {
        Shape shape = MakeShape(k, color(random), vertices(random));
        for (auto& vertex : shape.vertices) vertex = {coordinate(random), coordinate(random)};
        data.shapes.push_back(std::move(shape));
    }
    return data;
}

}  // namespace colorwood::bynumber::testing
