#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SpanVectors.h"
#include "platform/render/TexturedSpan.h"

namespace engine::render {

// A screen-aligned rectangle drawn by a built-in textured shader, whose
// texture coordinate u changes along the columns only and v along the rows only: a picture
// stretched or shrunk into a rectangle, as a zoomed preview or a full-screen blit draws it.
//
// Every row of such a rectangle samples the same texel columns with the same weights, and
// neighbouring rows mostly blend the same two texel rows. So the column taps and weights are
// found once per rectangle, each texel row is blended across once into a row of 16-bit sums,
// kept while rows still use it, and each target row is then two such rows mixed by its vertical
// weight: a streaming loop of 16-bit lanes with no per-pixel indexing. The arithmetic is the
// span loop's (TexturedSpan::Draw), so the pixels are exactly those of drawing each row as a
// span.
//
// With point sampling each row reads the texels of one texel row at the columns found once.
//
// Vertex colors may change from row to row but not along a row. The buffers are kept between
// draws, so a warm rectangle allocates nothing.
class StretchedRectangle {
public:
    struct Area {
        core::Color32* pixels = nullptr;  // the first pixel of the first row
        std::size_t stride = 0;           // pixels from one row to the next
        int columns = 0;                  // > 0
        int rows = 0;                     // > 0
        std::int64_t u = 0;               // at the first column, kCoordFraction
        std::int64_t du = 0;              // per column
        std::int64_t v = 0;               // at the first row
        std::int64_t dv = 0;              // per row
        std::int64_t color[4] = {};       // at the first row, kColorFraction
        std::int64_t dcolor[4] = {};      // per row
    };

    void Draw(const SpanSource& source, const Area& area);

private:
    // The taps of two neighbouring target columns: their left and right texel indices, and per
    // column its left tap's weight in lanes 0..3 and its right tap's in lanes 4..7. Adjacent:
    // each column's right tap is the texel after its left one, so one load reads both.
    struct ColumnPair {
        std::uint32_t left[2];
        std::uint32_t right[2];
        bool adjacent;
        span::U16x8 weight[2];
    };

    // The horizontal sums of a texel row at two target columns, split into their high and low
    // bytes (each sum is at most 255 * 256).
    struct SumPair {
        span::U16x8 high;
        span::U16x8 low;
    };

    void BuildColumns(const SpanSource& source, const Area& area);
    // The samples of one target row into out (n pixels).
    void MixRow(const SpanSource& source, std::int64_t v, core::Color32* out, int n);
    void PointRow(const SpanSource& source, std::int64_t v, core::Color32* out, int n) const;
    // The row of horizontal sums of texel row y, from the two kept rows when one holds it.
    const SumPair* SumsOf(const SpanSource& source, int y, int keepY);

    std::vector<ColumnPair> m_columns;
    std::vector<std::uint32_t> m_points;  // point sampling: the texel column of each column
    std::vector<SumPair> m_sums[2];
    int m_sumsRow[2] = {-1, -1};
    std::vector<core::Color32> m_shaded;
};

}  // namespace engine::render
