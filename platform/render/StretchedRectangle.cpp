/*
 * Draws an axis-aligned textured rectangle row by row, sharing between rows the work that does not
 * depend on the row. Draw first has BuildColumns turn each target column into texel indices and
 * weights, then for each row has PointRow or MixRow produce samples, which are tinted and blended
 * into the target unless they could be written there directly. MixRow takes two horizontally
 * blended texel rows from a two-slot cache that SumsOf fills on demand. Columns and cache hold for
 * one rectangle, so Draw rebuilds the first and empties the second before any row.
 */
#include "platform/render/StretchedRectangle.h"

#include <algorithm>
#include <cstring>

namespace engine::render {

using core::Color32;
using span::U16x8;
using span::U8x8;

namespace {

// The 8-bit weights of a tap: coordinates are in kCoordFraction, texel centres at i + 0.5.
constexpr int kDrop = kCoordFraction - 8;

// Two texels, one at each index, side by side in 16-bit lanes.
inline U16x8 TexelPair(const Color32* row, std::uint32_t a, std::uint32_t b) {
    std::uint32_t first;
    std::uint32_t second;
    std::memcpy(&first, row + a, 4);
    std::memcpy(&second, row + b, 4);
    return span::WidenBytes(first | (std::uint64_t{second} << 32));
}

// A texel and the one after it, in 16-bit lanes, from one load.
inline U16x8 TexelAndNext(const Color32* row, std::uint32_t a) {
    // Reads eight bytes, so texel a + 1 must lie in the row too; SumsOf calls this just for
    // adjacent pairs, whose right tap is that texel.
    std::uint64_t both;
    std::memcpy(&both, row + a, 8);
    return span::WidenBytes(both);
}

}  // namespace

void StretchedRectangle::BuildColumns(const SpanSource& source, const Area& area) {
    if (source.filter == FilterMode::Point) {
        m_points.resize(static_cast<std::size_t>(area.columns));
        for (int i = 0; i < area.columns; ++i) {
            const std::int64_t u = span::Add(area.u, span::Times(area.du, i));
            m_points[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(
                span::Reduce(u >> kCoordFraction, source.width, source.wrap));
        }
        return;
    }
    const std::size_t pairs = static_cast<std::size_t>(area.columns + 1) / 2;
    m_columns.resize(pairs);
    for (std::size_t p = 0; p < pairs; ++p) {
        ColumnPair& pair = m_columns[p];
        for (int k = 0; k < 2; ++k) {
            // An odd last column is paired with itself; its second pixel is never written.
            const int column = std::min(static_cast<int>(2 * p) + k, area.columns - 1);
            // Texel position in 1/256 steps, less half a texel so that whole numbers fall on texel
            // centres. At u = 2.75 texels: 704 - 128 = 576, which is texel 2 with fraction 64, so
            // texel 2 weighs 192 and texel 3 weighs 64.
            const std::int64_t fx =
                (span::Add(area.u, span::Times(area.du, column)) >> kDrop) - 128;
            pair.left[k] =
                static_cast<std::uint32_t>(span::Reduce(fx >> 8, source.width, source.wrap));
            pair.right[k] =
                static_cast<std::uint32_t>(span::Reduce((fx >> 8) + 1, source.width, source.wrap));
            const auto wx = static_cast<std::uint16_t>(fx & 255);
            for (int c = 0; c < 4; ++c) {
                pair.weight[k][c] = static_cast<std::uint16_t>(256 - wx);
                pair.weight[k][4 + c] = wx;
            }
        }
        // False where wrapping sends the right tap back to column 0, or clamping makes both taps
        // the same edge texel.
        pair.adjacent = pair.right[0] == pair.left[0] + 1 && pair.right[1] == pair.left[1] + 1;
    }
}

// Computes the sums if neither slot holds row y. keepY names the other row of the mix, whose slot
// is spared so that a pointer already given out for it stays valid. Stepping from rows 5 and 6 to
// rows 6 and 7 finds 6 and overwrites 5.
const StretchedRectangle::SumPair* StretchedRectangle::SumsOf(const SpanSource& source, int y,
                                                              int keepY) {
    for (int slot = 0; slot < 2; ++slot) {
        if (m_sumsRow[slot] == y) return m_sums[slot].data();
    }
    // Refill the slot that does not hold the row still needed.
    const int slot = m_sumsRow[0] == keepY ? 1 : 0;
    m_sumsRow[slot] = y;
    std::vector<SumPair>& sums = m_sums[slot];
    sums.resize(m_columns.size());
    const Color32* row =
        source.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width);
    // Each sum is a texel times (256 - wx) plus its right neighbour times wx: at most 255 * 256,
    // exact in 16 bits.
    const ColumnPair* pair = m_columns.data();
    for (std::size_t p = 0; p < sums.size(); ++p, ++pair) {
        U16x8 sum;
        if (pair->adjacent) {
            // Each column's two taps from one load, weighed, then the halves added.
            const U16x8 first = TexelAndNext(row, pair->left[0]) * pair->weight[0];
            const U16x8 second = TexelAndNext(row, pair->left[1]) * pair->weight[1];
            sum = __builtin_shufflevector(first, second, 0, 1, 2, 3, 8, 9, 10, 11) +
                  __builtin_shufflevector(first, second, 4, 5, 6, 7, 12, 13, 14, 15);
        } else {
            const U16x8 leftWeight =
                __builtin_shufflevector(pair->weight[0], pair->weight[1], 0, 1, 2, 3, 8, 9, 10, 11);
            const U16x8 rightWeight = __builtin_shufflevector(pair->weight[0], pair->weight[1], 4,
                                                              5, 6, 7, 12, 13, 14, 15);
            sum = TexelPair(row, pair->left[0], pair->left[1]) * leftWeight +
                  TexelPair(row, pair->right[0], pair->right[1]) * rightWeight;
        }
        sums[p] = {sum >> 8, sum & 255};
    }
    return sums.data();
}

void StretchedRectangle::PointRow(const SpanSource& source, std::int64_t v, Color32* out,
                                  int n) const {
    const Color32* row = source.pixels + static_cast<std::size_t>(span::Reduce(
                                             v >> kCoordFraction, source.height, source.wrap)) *
                                             static_cast<std::size_t>(source.width);
    for (int i = 0; i < n; ++i) out[i] = row[m_points[static_cast<std::size_t>(i)]];
}

void StretchedRectangle::MixRow(const SpanSource& source, std::int64_t v, Color32* out, int n) {
    const std::int64_t fy = (v >> kDrop) - 128;
    const int y0 = span::Reduce(fy >> 8, source.height, source.wrap);
    const int y1 = span::Reduce((fy >> 8) + 1, source.height, source.wrap);
    // At a clamped edge y0 equals y1, and the second call finds the row the first one made.
    const SumPair* top = SumsOf(source, y0, y1);
    const SumPair* bottom = SumsOf(source, y1, y0);
    const auto wy1 = static_cast<std::uint16_t>(fy & 255);
    const auto wy0 = static_cast<std::uint16_t>(256 - wy1);
    // The two rows' sums are split into high and low bytes so the vertical sums fit 16 bits:
    // (256 * H + L + 32768) >> 16 == (H + (L >> 8) + 128) >> 8, the rounding of a span.
    auto mix = [&](std::size_t p) {
        // The largest sum, 255 * 256 = 65280, splits into high 255 and low 0; two such rows give
        // 65280 + 0 + 128 = 65408, still within 16 bits, and 65408 >> 8 is 255.
        const U16x8 high = top[p].high * wy0 + bottom[p].high * wy1;
        const U16x8 low = top[p].low * wy0 + bottom[p].low * wy1;
        return __builtin_convertvector((high + (low >> 8) + 128) >> 8, U8x8);
    };
    const std::size_t fullPairs = static_cast<std::size_t>(n) / 2;
    for (std::size_t p = 0; p < fullPairs; ++p) {
        const U8x8 bytes = mix(p);
        std::memcpy(static_cast<void*>(out + 2 * p), &bytes, 8);
    }
    // The last pair of an odd row holds one real pixel, so 4 bytes are copied, not 8: out may be
    // the target itself, where the next pixel lies outside the rectangle.
    if (n % 2 != 0) {
        const U8x8 bytes = mix(fullPairs);
        std::memcpy(static_cast<void*>(out + n - 1), &bytes, 4);
    }
}

void StretchedRectangle::Draw(const SpanSource& source, const Area& area) {
    BuildColumns(source, area);
    // The kept sums come from an earlier source and set of columns; -1 matches no texel row, so
    // both slots count as empty.
    m_sumsRow[0] = m_sumsRow[1] = -1;
    m_shaded.resize(static_cast<std::size_t>(area.columns) + 1);
    const int n = area.columns;
    bool colorVaries = false;
    for (int c = 0; c < 4; ++c) colorVaries = colorVaries || area.dcolor[c] != 0;
    int factor[4];
    bool white = false;
    // The color is constant along a row, so one set of four factors serves it; when the color does
    // not vary by row either, the set made for row 0 serves the whole rectangle.
    auto shade = [&](int row) {
        for (int c = 0; c < 4; ++c) {
            const std::int64_t color = span::Add(area.color[c], span::Times(area.dcolor[c], row));
            factor[c] = span::PixelFactor(color, source.tint[c]);
        }
        white = factor[0] == kFactorOne && factor[1] == kFactorOne && factor[2] == kFactorOne &&
                factor[3] == kFactorOne;
    };
    shade(0);
    for (int row = 0; row < area.rows; ++row) {
        if (colorVaries && row > 0) shade(row);
        const std::int64_t v = span::Add(area.v, span::Times(area.dv, row));
        Color32* target = area.pixels + static_cast<std::size_t>(row) * area.stride;
        // Untinted without blending, the samples are the pixels: written in place.
        Color32* out = white && !source.blend.enabled ? target : m_shaded.data();
        if (source.filter == FilterMode::Point) {
            PointRow(source, v, out, n);
        } else {
            MixRow(source, v, out, n);
        }
        if (out == target) continue;
        if (!white) span::ScaleRun(out, out, n, factor);
        // Tinted samples come through here with blending off too, since they still have to reach
        // the target.
        span::BlendRun(source.blend, out, target, n);
    }
}

}  // namespace engine::render
