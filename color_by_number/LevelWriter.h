#pragma once

#include <cstdint>
#include <vector>

#include "color_by_number/ShapesData.h"
#include "platform/core/Math.h"

namespace colorwood::bynumber {

// Writes level files: the exact bytes DataLoader reads back. The level builder uses it to
// turn pictures into levels; tests use its primitives to make files, sound or broken.
//
// Layout, every value a 4-byte little-endian i32 or f32: imageWidth, imageHeight, the
// palette count C and C triples (r, g, b) of 0..255, the shape count S and S records of
// colorIndex, x, y, width, height, numberX, numberY, numberSize, the vertex count V and V
// pairs (x, y) of f32, the index count T and T indices.
class LevelWriter {
public:
    // The whole level file for data. Palette channels are stored as round(channel * 255),
    // clamped to 0..255 (alpha is not stored); bounds as their min corner and size.
    static std::vector<std::uint8_t> Write(const ShapesData& data);

    // Appends one i32 / f32 value.
    void PutInt(std::int32_t value);
    void PutFloat(float value);
    // Appends one palette entry as three i32 channels.
    void PutColor(engine::core::Color color);
    // Appends one shape record.
    void PutShape(const Shape& shape);
    // Appends a whole level.
    void PutShapesData(const ShapesData& data);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    // Hands the bytes over and leaves the writer empty.
    std::vector<std::uint8_t> TakeBytes();

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace colorwood::bynumber
