#include "glow/canvas/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace colorwood::glow {

namespace {

// 65536 / (2·radius + 1), rounded: a sum times this, shifted right by 16, is the average.
std::uint32_t AverageFactor(int radius) {
    const std::uint32_t count = static_cast<std::uint32_t>(2 * radius + 1);
    return (65536u + count / 2) / count;
}

std::uint8_t Average(std::uint32_t sum, std::uint32_t factor) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>((sum * factor + 32768u) >> 16, 255u));
}

// One box pass along a row of `width` samples, zero beyond both ends; in and out differ.
void BoxRow(const std::uint8_t* in, std::uint8_t* out, int width, int radius) {
    const std::uint32_t factor = AverageFactor(radius);
    std::uint32_t sum = 0;
    for (int i = 0; i < std::min(radius, width); ++i) sum += in[i];
    // Three stretches, so the middle one, where the window lies inside the row, has no tests.
    const int headEnd = std::min(width, radius + 1);
    int x = 0;
    for (; x < headEnd; ++x) {
        if (x + radius < width) sum += in[x + radius];
        out[x] = Average(sum, factor);
    }
    // From here on the sample leaving the window is in[x - radius - 1].
    const int middleEnd = std::max(headEnd, width - radius);
    for (; x < middleEnd; ++x) {
        sum += in[x + radius];
        sum -= in[x - radius - 1];
        out[x] = Average(sum, factor);
    }
    for (; x < width; ++x) {
        sum -= in[x - radius - 1];
        out[x] = Average(sum, factor);
    }
}

// One box pass down the columns of an image, zero beyond the top and bottom; in and out differ.
// Every column advances together, so the inner loops run along rows and vectorise.
void BoxColumns(const std::uint8_t* in, std::uint8_t* out, int width, int height, int radius,
                std::uint32_t* sums) {
    const std::uint32_t factor = AverageFactor(radius);
    const std::size_t w = static_cast<std::size_t>(width);
    std::fill(sums, sums + w, 0u);
    for (int y = 0; y < std::min(radius, height); ++y) {
        const std::uint8_t* row = in + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) sums[x] += row[x];
    }
    for (int y = 0; y < height; ++y) {
        if (y + radius < height) {
            const std::uint8_t* entering = in + static_cast<std::size_t>(y + radius) * w;
            for (std::size_t x = 0; x < w; ++x) sums[x] += entering[x];
        }
        std::uint8_t* target = out + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) target[x] = Average(sums[x], factor);
        if (y - radius >= 0) {
            const std::uint8_t* leaving = in + static_cast<std::size_t>(y - radius) * w;
            for (std::size_t x = 0; x < w; ++x) sums[x] -= leaving[x];
        }
    }
}

}  // namespace

BoxCascade BoxCascade::ForSigma(float sigma) {
    BoxCascade cascade;
    if (!(sigma > 0.3f)) return cascade;
    const double s = std::min<double>(sigma, kMaxSigma);
    constexpr int n = 3;
    // The widest odd box width below the ideal one, and how many of the three boxes keep it
    // (the others are two wider), so the variances add up to sigma².
    const double ideal = std::sqrt(12.0 * s * s / n + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    const double m = (12.0 * s * s - n * lower * lower - 4.0 * n * lower - 3.0 * n) /
                     (-4.0 * lower - 4.0);
    const int keep = static_cast<int>(std::lround(m));
    for (int i = 0; i < n; ++i) {
        const int width = i < keep ? lower : lower + 2;
        cascade.radii[static_cast<std::size_t>(i)] = std::max(0, (width - 1) / 2);
    }
    return cascade;
}

float BoxCascade::Sigma() const {
    double variance = 0.0;
    for (int r : radii) {
        const double width = 2.0 * r + 1.0;
        variance += (width * width - 1.0) / 12.0;
    }
    return static_cast<float>(std::sqrt(variance));
}

void BoxBlur::Blur(std::span<std::uint8_t> pixels, int width, int height,
                   const BoxCascade& cascade) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return;
    }
    if (cascade.Reach() == 0) return;
    BlurRows(pixels.data(), width, height, cascade);
    BlurColumns(pixels.data(), width, height, cascade);
}

void BoxBlur::BlurRows(std::uint8_t* pixels, int width, int height, const BoxCascade& cascade) {
    const std::size_t w = static_cast<std::size_t>(width);
    m_rowA.resize(w);
    m_rowB.resize(w);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels + static_cast<std::size_t>(y) * w;
        // The row stays in cache through its three passes: row -> A -> B -> row.
        BoxRow(row, m_rowA.data(), width, cascade.radii[0]);
        BoxRow(m_rowA.data(), m_rowB.data(), width, cascade.radii[1]);
        BoxRow(m_rowB.data(), row, width, cascade.radii[2]);
    }
}

void BoxBlur::BlurColumns(std::uint8_t* pixels, int width, int height,
                          const BoxCascade& cascade) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_image.resize(count);
    m_sums.resize(static_cast<std::size_t>(width));
    BoxColumns(pixels, m_image.data(), width, height, cascade.radii[0], m_sums.data());
    BoxColumns(m_image.data(), pixels, width, height, cascade.radii[1], m_sums.data());
    BoxColumns(pixels, m_image.data(), width, height, cascade.radii[2], m_sums.data());
    std::copy(m_image.begin(), m_image.end(), pixels);
}

}  // namespace colorwood::glow
