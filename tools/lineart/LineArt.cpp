#include "tools/lineart/LineArt.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tools::lineart {
namespace {

constexpr float kFar = 1e20f;

// One row (or column) of the exact squared distance transform of Felzenszwalb and
// Huttenlocher: the lower envelope of parabolas rooted at the samples.
void Distance1D(const float* f, int n, float* d, std::vector<int>& v, std::vector<float>& z) {
    v.resize(std::size_t(n));
    z.resize(std::size_t(n) + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    const auto meet = [&](int q, int p) {
        return ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * float(q - p));
    };
    for (int q = 1; q < n; ++q) {
        float s = meet(q, v[std::size_t(k)]);
        while (s <= z[std::size_t(k)] && k > 0) {
            --k;
            s = meet(q, v[std::size_t(k)]);
        }
        ++k;
        v[std::size_t(k)] = q;
        z[std::size_t(k)] = s;
        z[std::size_t(k) + 1] = kFar;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[std::size_t(k) + 1] < float(q)) ++k;
        const int p = v[std::size_t(k)];
        d[q] = float(q - p) * float(q - p) + f[p];
    }
}

// Labels the connected components of pixels whose mask bit equals value; returns each
// component's size and whether it touches the border. Four-neighbour connectivity for paper
// (so regions that only touch at a corner stay apart, as a fill sees them), eight for ink.
struct Components {
    std::vector<int> label;  // -1 for pixels of the other value
    std::vector<int> size;
    std::vector<bool> border;
};

Components Label(const Mask& mask, std::uint8_t value, bool eightWay) {
    const int w = mask.width;
    const int h = mask.height;
    Components c;
    c.label.assign(mask.bits.size(), -1);
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (mask.bits[std::size_t(start)] != value || c.label[std::size_t(start)] >= 0) continue;
        const int id = int(c.size.size());
        c.size.push_back(0);
        c.border.push_back(false);
        stack.push_back(start);
        c.label[std::size_t(start)] = id;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++c.size[std::size_t(id)];
            const int x = at % w;
            const int y = at / w;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) c.border[std::size_t(id)] = true;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!eightWay && dx != 0 && dy != 0)) continue;
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const int n = ny * w + nx;
                    if (mask.bits[std::size_t(n)] != value || c.label[std::size_t(n)] >= 0)
                        continue;
                    c.label[std::size_t(n)] = id;
                    stack.push_back(n);
                }
            }
        }
    }
    return c;
}

// A 3x3 average of the line mask: 1 inside lines, fractions along their edges.
std::vector<float> Soften(const Mask& lines) {
    const int w = lines.width;
    const int h = lines.height;
    std::vector<float> cover(lines.bits.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (lines.At(x, y)) {
                cover[std::size_t(y) * w + x] = 1;
                continue;
            }
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = std::clamp(x + dx, 0, w - 1);
                    const int ny = std::clamp(y + dy, 0, h - 1);
                    sum += lines.At(nx, ny);
                }
            }
            // A paper pixel next to a line gets at most half ink, so it never becomes dark
            // enough to be taken for a wall.
            cover[std::size_t(y) * w + x] = std::min(0.5f, sum / 9.0f);
        }
    }
    return cover;
}

}  // namespace

std::vector<float> LineArt::SquaredDistance(const Mask& mask) {
    const int w = mask.width;
    const int h = mask.height;
    std::vector<float> d(mask.bits.size());
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = mask.bits[i] ? 0.0f : kFar;
    std::vector<float> f(std::size_t(std::max(w, h)));
    std::vector<float> out(f.size());
    std::vector<int> v;
    std::vector<float> z;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[std::size_t(y)] = d[std::size_t(y) * w + x];
        Distance1D(f.data(), h, out.data(), v, z);
        for (int y = 0; y < h; ++y) d[std::size_t(y) * w + x] = out[std::size_t(y)];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &d[std::size_t(y) * w];
        std::copy(row, row + w, f.begin());
        Distance1D(f.data(), w, row, v, z);
    }
    return d;
}

Mask LineArt::Trace(const Raster& picture, const Options& options) {
    const int w = picture.width;
    const int h = picture.height;
    Mask ink(w, h);
    if (w == 0 || h == 0) return ink;

    // Over white paper, so transparent parts read as paper.
    std::vector<int> paper(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = picture.At(x, y);
            for (int c = 0; c < 3; ++c) {
                paper[(std::size_t(y) * w + x) * 3 + c] = (p[c] * p[3] + 255 * (255 - p[3])) / 255;
            }
        }
    }
    const auto color = [&](int x, int y) { return &paper[(std::size_t(y) * w + x) * 3]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int* c = color(x, y);
            const int luminance = (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
            bool line = luminance < options.darkLevel;
            if (!line && options.colorEdges) {
                for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                    if (nx >= w || ny >= h) continue;
                    const int* n = color(nx, ny);
                    const int diff =
                        std::abs(c[0] - n[0]) + std::abs(c[1] - n[1]) + std::abs(c[2] - n[2]);
                    line = line || diff > options.edgeLevel;
                }
            }
            ink.At(x, y) = line ? 1 : 0;
        }
    }

    // Drop specks of ink.
    const Components blobs = Label(ink, 1, true);
    for (std::size_t i = 0; i < ink.bits.size(); ++i) {
        if (ink.bits[i] && blobs.size[std::size_t(blobs.label[i])] < options.minSpeck)
            ink.bits[i] = 0;
    }

    // Thicken, then close: grow by line + close radius, shrink back by the close radius.
    const float grow = float(options.lineRadius + options.closeRadius);
    const std::vector<float> toInk = SquaredDistance(ink);
    Mask grown(w, h);
    for (std::size_t i = 0; i < grown.bits.size(); ++i) grown.bits[i] = toInk[i] <= grow * grow;
    Mask outside(w, h);
    for (std::size_t i = 0; i < outside.bits.size(); ++i) outside.bits[i] = !grown.bits[i];
    const std::vector<float> toPaper = SquaredDistance(outside);
    const float shrink = float(options.closeRadius);
    Mask lines(w, h);
    for (std::size_t i = 0; i < lines.bits.size(); ++i) {
        // Where the page has no paper at all the distance is "far": everything stays ink.
        lines.bits[i] = grown.bits[i] && toPaper[i] > shrink * shrink;
    }
    // A closing never removes ink; the grid approximation of the two discs could, at single
    // pixels, so the original ink is kept explicitly.
    for (std::size_t i = 0; i < lines.bits.size(); ++i) lines.bits[i] |= ink.bits[i];

    // Ink in paper pockets too small for a finger.
    const Components pockets = Label(lines, 0, false);
    for (std::size_t i = 0; i < lines.bits.size(); ++i) {
        if (!lines.bits[i] && pockets.size[std::size_t(pockets.label[i])] < options.minRegion) {
            lines.bits[i] = 1;
        }
    }
    return lines;
}

Raster LineArt::Page(const Mask& lines) {
    Raster page(lines.width, lines.height);
    const std::vector<float> cover = Soften(lines);
    for (std::size_t i = 0; i < cover.size(); ++i) {
        const auto v = std::uint8_t(255.0f * (1.0f - cover[i]) + 0.5f);
        page.rgba[i * 4] = page.rgba[i * 4 + 1] = page.rgba[i * 4 + 2] = v;
        page.rgba[i * 4 + 3] = 255;
    }
    return page;
}

Raster LineArt::Glow(const Mask& lines) {
    Raster glow(lines.width, lines.height);
    const std::vector<float> cover = Soften(lines);
    for (std::size_t i = 0; i < cover.size(); ++i) {
        glow.rgba[i * 4] = glow.rgba[i * 4 + 1] = glow.rgba[i * 4 + 2] = 255;
        glow.rgba[i * 4 + 3] = std::uint8_t(255.0f * cover[i] + 0.5f);
    }
    return glow;
}

LineArt::Stats LineArt::Inspect(const Mask& lines) {
    Stats stats;
    const double area = double(lines.bits.size());
    if (area == 0) return stats;
    std::size_t ink = 0;
    for (std::uint8_t b : lines.bits) ink += b;
    stats.inkFraction = double(ink) / area;
    const Components regions = Label(lines, 0, false);
    stats.regions = int(regions.size.size());
    std::size_t background = 0;
    for (std::size_t i = 0; i < regions.size.size(); ++i) {
        if (regions.size[i] >= area * 0.005) ++stats.bigRegions;
        if (regions.border[i]) background += std::size_t(regions.size[i]);
    }
    stats.backgroundFraction = double(background) / area;
    return stats;
}

}  // namespace tools::lineart
