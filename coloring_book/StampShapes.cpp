/*
 * Works out the coverage bytes of a round stamp and hands them out with each row's covered span.
 * Get finds the stamp's pixel square, picks a slot from the eighths of its corner, and calls Work
 * only when that slot is unfilled or the size is not one that is kept. The slots share one alpha
 * buffer and one span buffer, both laid out for a single size, so another size discards them.
 */
#include "coloring_book/StampShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "coloring_book/BrushRim.h"

namespace colorwood {

using engine::render::span::F32x4;
using engine::render::span::I32x4;
using engine::render::span::U8x16;

float StampShapes::Snap(float corner) { return std::nearbyint(corner * 8.0f) / 8.0f; }

// A pixel's centre lies half a pixel past its index, so ceil(x0 - 0.5) is the first column whose
// centre is at or past the edge. With x0 = 2.25 and size 3 the columns run from ceil(1.75) = 2 up
// to, but not including, ceil(4.75) = 5.
StampShapes::Square StampShapes::PixelsOf(float x0, float y0, float size) {
    return {static_cast<int>(std::ceil(x0 - 0.5f)), static_cast<int>(std::ceil(y0 - 0.5f)),
            static_cast<int>(std::ceil(x0 + size - 0.5f)), static_cast<int>(std::ceil(y0 + size - 0.5f))};
}

StampShapes::Shape StampShapes::Get(float x0, float y0, float size) {
    Shape shape;
    const Square square = PixelsOf(x0, y0, size);
    shape.left = square.left;
    shape.bottom = square.bottom;
    shape.columns = square.right - square.left;
    shape.rows = square.top - square.bottom;
    shape.stride = static_cast<std::size_t>(shape.columns) + 2 * kPad;
    const std::size_t bytes = shape.stride * static_cast<std::size_t>(shape.rows);
    const std::size_t rows = static_cast<std::size_t>(shape.rows);

    // A whole number of pixels: with both corners on eighths, every distance below is worked
    // out exactly the same at any position of the same eighths, so the shape is kept.
    const bool kept = size == std::floor(size) && size <= static_cast<float>(kMostKept);
    std::size_t slot = 0;
    if (kept) {
        if (size != m_size) {
            m_size = size;
            m_known.assign(64, false);
            m_alpha.assign(64 * bytes, 0);
            m_spans.assign(64 * rows, {});
        }
        // The mask also holds left of the origin: -0.25 gives -2, and -2 & 7 is 6, the same slot
        // as 0.75.
        const auto eighthX = static_cast<std::size_t>(static_cast<std::int64_t>(x0 * 8.0f) & 7);
        const auto eighthY = static_cast<std::size_t>(static_cast<std::int64_t>(y0 * 8.0f) & 7);
        slot = eighthX + 8 * eighthY;
    } else {
        // This shape overwrites the start of the buffers, so the kept size is forgotten and its
        // shapes are worked out again when it returns.
        m_size = 0.0f;
        if (m_alpha.size() < bytes) m_alpha.resize(bytes);
        if (m_spans.size() < rows) m_spans.resize(rows);
    }
    std::uint8_t* alpha = m_alpha.data() + slot * bytes + kPad;
    Span* spans = m_spans.data() + slot * rows;
    if (!kept || !m_known[slot]) {
        Work(x0, y0, size, shape, alpha, spans);
        if (kept) m_known[slot] = true;
    }
    shape.alpha = alpha;
    shape.spans = spans;
    return shape;
}

void StampShapes::Work(float x0, float y0, float size, const Shape& shape, std::uint8_t* alpha, Span* spans) {
    const std::size_t columns = static_cast<std::size_t>(shape.columns);
    // Four columns past the square, outside every circle, for the last group of four.
    if (m_across.size() < columns + 4) m_across.resize(columns + 4);
    for (std::size_t c = 0; c < columns; ++c) m_across[c] = brush_rim::AxisDistance2(shape.left + static_cast<int>(c), x0, size);
    std::fill_n(m_across.begin() + static_cast<std::ptrdiff_t>(columns), 4, 4.0f);
    for (int r = 0; r < shape.rows; ++r) {
        std::uint8_t* row = alpha + static_cast<std::size_t>(r) * shape.stride;
        std::memset(row - kPad, 0, shape.stride);
        const F32x4 vy2 = F32x4{} + brush_rim::AxisDistance2(shape.bottom + r, y0, size);
        // The last group may reach into the right pad: with 10 columns it starts at 8 and writes
        // bytes 8 to 11, so kPad must be at least 3.
        for (std::size_t c = 0; c < columns; c += 4) {
            F32x4 d2;
            std::memcpy(&d2, m_across.data() + c, sizeof d2);
            const U8x16 lanes = (U8x16)brush_rim::FourAlphas(d2 + vy2);
            const std::uint8_t four[4] = {lanes[0], lanes[4], lanes[8], lanes[12]};
            std::memcpy(row + c, four, sizeof four);
        }
        Span& span = spans[r];
        span = {};
        for (int c = 0; c < shape.columns; ++c)
            if (row[c] != 0) {
                // The two are equal only until the first covered pixel; after that only end moves.
                if (span.first == span.end) span.first = c;
                span.end = c + 1;
            }
    }
}

}  // namespace colorwood
