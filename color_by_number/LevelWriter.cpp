/*
 * Serialises a ShapesData into the layout DataLoader parses. The Put methods append to m_bytes
 * through PutInt and PutFloat, so their call order is the format and must match the loader's
 * reads. Apart from palette channels, values are written unchecked, and an inconsistent shape is
 * refused on loading.
 */
#include "color_by_number/LevelWriter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "color_by_number/LittleEndian.h"

namespace colorwood::bynumber {

namespace {

std::int32_t Channel(float value) {
    // NaN would make lround undefined; a broken channel is written as black.
    if (!(value == value)) return 0;
    // 0.5 gives 127.5 and is stored as 128; a channel loaded as k / 255 returns to the same k.
    return static_cast<std::int32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::vector<std::uint8_t> LevelWriter::Write(const ShapesData& data) {
    LevelWriter writer;
    writer.PutShapesData(data);
    return writer.TakeBytes();
}

void LevelWriter::PutInt(std::int32_t value) { LittleEndian::AppendI32(m_bytes, value); }

void LevelWriter::PutFloat(float value) { LittleEndian::AppendF32(m_bytes, value); }

void LevelWriter::PutColor(engine::core::Color color) {
    PutInt(Channel(color.r));
    PutInt(Channel(color.g));
    PutInt(Channel(color.b));
}

// Neither id nor Colored is stored; the loader numbers shapes by position.
void LevelWriter::PutShape(const Shape& shape) {
    PutInt(shape.colorIndex);
    PutInt(shape.bounds.minX);
    PutInt(shape.bounds.minY);
    // Bounds 10..14 are written as 10 and 5, from which FromBox rebuilds 14.
    PutInt(shape.bounds.Width());
    PutInt(shape.bounds.Height());
    PutInt(shape.numberX);
    PutInt(shape.numberY);
    PutInt(shape.numberSize);
    PutInt(static_cast<std::int32_t>(shape.vertices.size()));
    for (const engine::core::Vector2& vertex : shape.vertices) {
        PutFloat(vertex.x);
        PutFloat(vertex.y);
    }
    PutInt(static_cast<std::int32_t>(shape.triangles.size()));
    for (std::uint16_t index : shape.triangles) PutInt(index);
}

void LevelWriter::PutShapesData(const ShapesData& data) {
    PutInt(data.imageWidth);
    PutInt(data.imageHeight);
    PutInt(static_cast<std::int32_t>(data.colors.size()));
    for (const engine::core::Color& color : data.colors) PutColor(color);
    PutInt(static_cast<std::int32_t>(data.shapes.size()));
    for (const Shape& shape : data.shapes) PutShape(shape);
}

std::vector<std::uint8_t> LevelWriter::TakeBytes() {
    std::vector<std::uint8_t> bytes = std::move(m_bytes);
    // A moved-from vector has an unspecified state, so it is emptied explicitly.
    m_bytes.clear();
    return bytes;
}

}  // namespace colorwood::bynumber
