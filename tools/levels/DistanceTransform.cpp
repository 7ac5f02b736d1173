/*
 * Computes distances in two passes of a one-dimensional step, first down the columns and then
 * along the rows. The column pass leaves squared vertical distances in the grid, and the row pass
 * adds the squared horizontal part. A seed 3 rows and 4 columns away thus gives 9 + 16 = 25, and
 * the root is taken only at the end.
 */
#include "tools/levels/DistanceTransform.h"

#include <cmath>
#include <limits>

namespace tools::levels {

// Needs n of at least 1. out must not overlap f, because f[v[k]] is still read after earlier
// entries of out are written.
void DistanceTransform::Line(const double* f, int n, double* out, std::vector<int>& v,
                             std::vector<double>& z) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    v.assign(std::size_t(n), 0);
    z.assign(std::size_t(n) + 1, 0.0f);
    int k = 0;
    v[0] = 0;
    z[0] = -kInf;
    z[1] = kInf;
    auto intersection = [&](int q, int p) {
        return ((f[q] + double(q) * double(q)) - (f[p] + double(p) * double(p))) /
               (2.0f * double(q - p));
    };
    for (int q = 1; q < n; ++q) {
        // Parabola v[k] is the lowest from z[k] to z[k + 1]. Two seeds at 0 and 4 meet at 16 / 8 =
        // 2.
        double s = intersection(q, v[k]);
        // z[0] is minus infinity, so this stops at the first parabola at the latest.
        while (s <= z[k]) {
            // The new parabola is already lower where the last one would begin, so that one is
            // dropped.
            --k;
            s = intersection(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < double(q)) ++k;
        const double d = double(q - v[k]);
        out[q] = d * d + f[v[k]];
    }
}

std::vector<float> DistanceTransform::ToNearest(const std::vector<bool>& seeds, int width,
                                                int height) {
    // Large but finite, so the envelope arithmetic stays free of infinities.
    const double far = 1e12;
    std::vector<double> grid(std::size_t(width) * height);
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = seeds[i] ? 0.0f : far;

    std::vector<int> v;
    std::vector<double> z;
    std::vector<double> column(static_cast<std::size_t>(height)), columnOut(column.size());
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) column[y] = grid[std::size_t(y) * width + x];
        Line(column.data(), height, columnOut.data(), v, z);
        for (int y = 0; y < height; ++y) grid[std::size_t(y) * width + x] = columnOut[y];
    }
    std::vector<double> rowOut(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        double* row = &grid[std::size_t(y) * width];
        Line(row, width, rowOut.data(), v, z);
        for (int x = 0; x < width; ++x) {
            // Columns without a seed carry the large value into this pass. Half of it separates
            // them from real squared distances, which stay below it up to about 707,000 pixels.
            row[x] = rowOut[x] >= far * 0.5 ? std::numeric_limits<double>::infinity()
                                            : std::sqrt(rowOut[x]);
        }
    }
    return std::vector<float>(grid.begin(), grid.end());
}

}  // namespace tools::levels
