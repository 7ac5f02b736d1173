/*
 * Turns a canvas-size coverage mask into a blurred glow over one rectangle. ForSigma picks the
 * shrink factor and the box cascade, and the same settings then drive both Reach and Compute.
 * Compute works out which grid cells the rectangle samples, averages the mask into them plus a
 * margin, blurs them in place and interpolates back to pixels in integer arithmetic. The cell
 * buffer and the column tables are members reused from call to call, so one instance cannot run
 * two computations at once.
 */
#include "glow/canvas/HaloField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace colorwood::glow {

using engine::render::RectInt;

namespace {

// Rounds towards minus infinity for positive b, where plain division would round towards zero:
// FloorDiv(-3, 8) is -1, not 0. Pixels left of the first cell centre depend on this.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Exact for powers of two, which the factor and its double always are here; 1 gives 0.
int Log2(int powerOfTwo) {
    int shift = 0;
    while ((1 << shift) < powerOfTwo) ++shift;
    return shift;
}

}  // namespace

// The factor doubles at sigma 6, 12 and 24. Sigma 20 passes 6 and 12 but not 24, so the factor is
// 4 and the cascade is built for sigma 5.
HaloField::Settings HaloField::ForSigma(float sigma) {
    Settings settings;
    // Written as a negated test so that NaN also ends here, with factor 1 and a default cascade.
    if (!(sigma > 0.0f)) return settings;
    // About three low-resolution cells per sigma keeps the cascade smooth after upsampling.
    while (settings.factor < 8 && static_cast<float>(settings.factor * 2) * 3.0f <= sigma) {
        settings.factor *= 2;
    }
    // The blur runs on cells, so sigma has to be given in cells too.
    settings.cascade = BoxCascade::ForSigma(sigma / static_cast<float>(settings.factor));
    return settings;
}

// The two cells beyond the cascade's own reach cover the spread of averaging a pixel into its cell
// and of interpolating between neighbouring cells on the way back.
int HaloField::Reach(const Settings& settings) {
    return (settings.cascade.Reach() + 2) * settings.factor;
}

RectInt HaloField::Compute(std::span<const std::uint8_t> mask, int width, int height, RectInt rect,
                           const Settings& settings, std::vector<std::uint8_t>& out) {
    rect = RectInt::Intersect(rect, {0, 0, width, height});
    if (rect.IsEmpty() ||
        mask.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        out.clear();
        return {};
    }
    const int f = settings.factor;
    const int reach = settings.cascade.Reach();
    const int gridW = (width + f - 1) / f;
    const int gridH = (height + f - 1) / f;

    // Pixel x samples cells floor(u) and floor(u) + 1 at u = (x + 0.5) / f - 0.5, that is
    // (2x + 1 - f) / 2f; the cells the rectangle needs, and the margin the blur needs.
    auto firstCell = [f](int x) { return FloorDiv(2 * x + 1 - f, 2 * f); };
    // With f = 4, pixel 0 gives FloorDiv(-3, 8) = -1, clamped to cell 0, while pixel 6 gives
    // FloorDiv(9, 8) = 1 and so needs cells 1 and 2.
    const int outX0 = std::clamp(firstCell(rect.x), 0, gridW - 1);
    const int outX1 = std::clamp(firstCell(rect.xMax() - 1) + 1, 0, gridW - 1);
    const int outY0 = std::clamp(firstCell(rect.y), 0, gridH - 1);
    const int outY1 = std::clamp(firstCell(rect.yMax() - 1) + 1, 0, gridH - 1);
    // Without this margin the sampled cells near the rectangle's border would miss mask coverage
    // just outside it, and a partial redraw would show a seam against its surroundings.
    const int inX0 = std::max(0, outX0 - reach);
    const int inX1 = std::min(gridW - 1, outX1 + reach);
    const int inY0 = std::max(0, outY0 - reach);
    const int inY1 = std::min(gridH - 1, outY1 + reach);
    const int cellsW = inX1 - inX0 + 1;
    const int cellsH = inY1 - inY0 + 1;

    // Average the mask down: every cell divides by f² whether or not it lies wholly inside the
    // canvas, as if the mask were 0 beyond it.
    m_cells.resize(static_cast<std::size_t>(cellsW) * static_cast<std::size_t>(cellsH));
    // Dividing by f² becomes a shift: f = 4 gives 4 bits, that is 16 pixels a cell.
    const int areaShift = 2 * Log2(f);
    for (int cy = 0; cy < cellsH; ++cy) {
        const int y0 = (inY0 + cy) * f;
        const int y1 = std::min(height, y0 + f);
        for (int cx = 0; cx < cellsW; ++cx) {
            const int x0 = (inX0 + cx) * f;
            const int x1 = std::min(width, x0 + f);
            std::uint32_t sum = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * width;
                for (int x = x0; x < x1; ++x) sum += row[x];
            }
            // Half the divisor makes the shift round to nearest: one full pixel in a 2 by 2 cell
            // gives (255 + 2) >> 2 = 64. At factor 1 the shift is 0, and a shift by -1 would be
            // undefined.
            const std::uint32_t half = areaShift == 0 ? 0u : (1u << (areaShift - 1));
            m_cells[static_cast<std::size_t>(cy) * cellsW + cx] =
                static_cast<std::uint8_t>((sum + half) >> areaShift);
        }
    }
    m_blur.Blur(m_cells, cellsW, cellsH, settings.cascade);

    // Bilinear weights out of 2f per column; rows use the same rule.
    const int span = 2 * f;
    // Splits a pixel position into a lower cell and the weight of the next one. For f = 4, pixel 5
    // gives numerator 7, so cell 0 with weight 7 of 8 for cell 1. At factor 1 each weight is 0 and
    // the blurred values pass through unchanged.
    auto place = [&](int x, int gridSize, int first, int& cell, int& weight) {
        const int numerator = 2 * x + 1 - f;
        const int i0 = FloorDiv(numerator, span);
        weight = numerator - i0 * span;
        // Past the outermost cell centres the edge cell's value holds (clamp to edge).
        if (i0 < 0) {
            cell = 0;
            weight = 0;
        } else if (i0 >= gridSize - 1) {
            cell = gridSize - 1;
            weight = 0;
        } else {
            cell = i0;
        }
        // From a grid index to an index into m_cells, which starts at the first cell read.
        cell -= first;
    };
    // Column positions are the same for each row, so they are worked out once.
    m_columnCell.resize(static_cast<std::size_t>(rect.width));
    m_columnWeight.resize(static_cast<std::size_t>(rect.width));
    for (int i = 0; i < rect.width; ++i) {
        place(rect.x + i, gridW, inX0, m_columnCell[static_cast<std::size_t>(i)],
              m_columnWeight[static_cast<std::size_t>(i)]);
    }
    out.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    // The row and column weights multiply to a total of (2f)², so this shift divides by it. For f
    // = 8 that is 256, and 255 · 256 plus the rounding term fits easily in 32 bits.
    const int shift = 2 * Log2(span);
    const std::uint32_t round = 1u << (shift - 1);
    for (int j = 0; j < rect.height; ++j) {
        int rowCell = 0;
        int wy = 0;
        place(rect.y + j, gridH, inY0, rowCell, wy);
        const std::uint8_t* lower = m_cells.data() + static_cast<std::size_t>(rowCell) * cellsW;
        // A zero weight may mean the last row of cells, where lower + cellsW would point past the
        // buffer. The column neighbour c1 is guarded in the same way.
        const std::uint8_t* upper = wy == 0 ? lower : lower + cellsW;
        std::uint8_t* target = out.data() + static_cast<std::size_t>(j) * rect.width;
        const std::uint32_t wy1 = static_cast<std::uint32_t>(wy);
        const std::uint32_t wy0 = static_cast<std::uint32_t>(span) - wy1;
        for (int i = 0; i < rect.width; ++i) {
            const int c = m_columnCell[static_cast<std::size_t>(i)];
            const std::uint32_t wx1 = static_cast<std::uint32_t>(m_columnWeight[static_cast<std::size_t>(i)]);
            const std::uint32_t wx0 = static_cast<std::uint32_t>(span) - wx1;
            const int c1 = wx1 == 0 ? c : c + 1;
            const std::uint32_t bottom = lower[c] * wx0 + lower[c1] * wx1;
            const std::uint32_t top = upper[c] * wx0 + upper[c1] * wx1;
            target[i] = static_cast<std::uint8_t>((bottom * wy0 + top * wy1 + round) >> shift);
        }
    }
    return rect;
}

}  // namespace colorwood::glow
