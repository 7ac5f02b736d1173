/*
 * Turns a flat-colored picture into a label per pixel, a list of regions and the palette they use.
 * Find runs the steps in a fixed order over shared members: Classify gives pixels a main color or
 * outline, Label floods equal colors into regions, ComputeDistance measures how deep pixels lie,
 * MergeSmallRegions uses those depths to relabel small regions, and Finish renumbers what is left.
 * Labels change meaning in Finish: before it they index regionColor and m_joinedByLabel, after it
 * m_regions. Outline is -1 throughout.
 */
#include "tools/levels/RegionMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "tools/levels/DistanceTransform.h"

namespace tools::levels {
namespace {

// The key drops alpha, so pixels that differ only in opacity count as one color; (255, 128, 0)
// becomes 0xFF8000.
std::uint32_t Pack(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
}

Rgb Unpack(std::uint32_t v) { return {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)}; }

// Stays squared to keep comparisons in exact integers; the largest value, 3 * 255 * 255 = 195075,
// fits an int.
int DistanceSquared(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

}  // namespace

RegionMap RegionMap::Find(const RgbaImage& flat, const RegionOptions& options) {
    RegionMap map;
    map.m_width = flat.width;
    map.m_height = flat.height;
    // These values index colors, not the final palette, which Finish builds from the colors still
    // in use.
    std::vector<int> colorOfPixel;
    std::vector<Rgb> colors;
    map.Classify(flat, options, colorOfPixel, colors);
    std::vector<int> regionColor;
    map.Label(colorOfPixel, regionColor);
    map.ComputeDistance();
    map.MergeSmallRegions(options, regionColor);
    map.Finish(regionColor, colors);
    return map;
}

void RegionMap::Classify(const RgbaImage& flat, const RegionOptions& options,
                         std::vector<int>& colorOfPixel, std::vector<Rgb>& colors) const {
    const std::size_t count = std::size_t(m_width) * m_height;
    auto isOutline = [&](const std::uint8_t* p) {
        return p[3] < options.minAlpha ||
               std::max({p[0], p[1], p[2]}) <= std::uint8_t(options.outlineDarkness);
    };

    std::unordered_map<std::uint32_t, int> histogram;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &flat.pixels[i * 4];
        if (!isOutline(p)) ++histogram[Pack(p)];
    }

    // The main colors are those covering enough pixels to matter; the rest are edge or
    // stray pixels that snap to the nearest main color (or to the outline).
    std::vector<std::pair<std::uint32_t, int>> byCount(histogram.begin(), histogram.end());
    // The hash map's order is unspecified, so the packed value breaks ties; otherwise equal counts
    // could yield different main colors.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // With the default minArea of 400 a color needs 50 pixels to count as a main color.
    const int mainThreshold = std::max(1, options.minArea / 8);
    const int mergeSquared = options.paletteMergeDistance * options.paletteMergeDistance;
    for (const auto& [packed, pixels] : byCount) {
        // Counts are descending, so the first rare color ends the search. The most frequent color
        // is kept whatever its count, so a tiny picture still has something to snap to.
        if (pixels < mainThreshold && !colors.empty()) break;
        const Rgb color = Unpack(packed);
        // Of two close colors the more frequent survives, as it was kept first. At the default
        // distance of 24 the limit is 576: a difference of (20, 10, 0) gives 500 and is dropped,
        // (24, 0, 0) gives 576 and is kept.
        const bool near = std::any_of(colors.begin(), colors.end(), [&](Rgb c) {
            return DistanceSquared(c, color) < mergeSquared;
        });
        if (!near) colors.push_back(color);
    }

    std::unordered_map<std::uint32_t, int> snapped;
    for (const auto& [packed, pixels] : histogram) {
        const Rgb color = Unpack(packed);
        int best = -1;
        // Black competes as the outline candidate. With one main color (200, 200, 200), a blended
        // pixel (90, 90, 90) is 24300 from black but 36300 from that color, so it becomes outline
        // although it passed the brightness test. A tie goes to outline too.
        int bestDistance = DistanceSquared(color, Rgb{0, 0, 0});
        for (std::size_t k = 0; k < colors.size(); ++k) {
            const int d = DistanceSquared(color, colors[k]);
            if (d < bestDistance) {
                bestDistance = d;
                best = int(k);
            }
        }
        snapped[packed] = best;
    }
    colorOfPixel.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &flat.pixels[i * 4];
        if (!isOutline(p)) colorOfPixel[i] = snapped[Pack(p)];
    }
}

// Flood fill with an explicit stack, so a large region cannot exhaust the call stack. Starts are
// tried in row-major order, which makes label numbers follow the regions' first pixels.
void RegionMap::Label(const std::vector<int>& colorOfPixel, std::vector<int>& regionColor) {
    const std::size_t count = colorOfPixel.size();
    m_labels.assign(count, -1);
    std::vector<int> stack;
    for (std::size_t start = 0; start < count; ++start) {
        if (colorOfPixel[start] < 0 || m_labels[start] >= 0) continue;
        const int label = int(regionColor.size());
        const int color = colorOfPixel[start];
        regionColor.push_back(color);
        m_labels[start] = label;
        stack.push_back(int(start));
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % m_width, row = i / m_width;
            const int neighbours[4][2] = {{x - 1, row}, {x + 1, row}, {x, row - 1}, {x, row + 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= m_width || n[1] >= m_height) continue;
                const int j = n[1] * m_width + n[0];
                if (m_labels[j] < 0 && colorOfPixel[j] == color) {
                    // Labelling before the push keeps a pixel from being pushed twice.
                    m_labels[j] = label;
                    stack.push_back(j);
                }
            }
        }
    }
}

void RegionMap::ComputeDistance() {
    // A region's edge is every pixel of it that touches another label or the picture's
    // border; distances are measured to the nearest such pixel, plus one for the step out.
    const int w = m_width, h = m_height;
    std::vector<bool> edge(std::size_t(w) * h, false);
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(row) * w + x;
            const int label = m_labels[i];
            // The border tests must come first: they short-circuit the four neighbour reads, which
            // on a border pixel would wrap into another row or leave the array.
            edge[i] = label < 0 || x == 0 || row == 0 || x == w - 1 || row == h - 1 ||
                      m_labels[i - 1] != label || m_labels[i + 1] != label ||
                      m_labels[i - w] != label || m_labels[i + w] != label;
        }
    }
    m_distance = DistanceTransform::ToNearest(edge, w, h);
    for (std::size_t i = 0; i < m_distance.size(); ++i) {
        // Across the middle of a long region 5 pixels wide the values read 1, 2, 3, 2, 1.
        m_distance[i] = m_labels[i] < 0 ? 0.0f : m_distance[i] + 1.0f;
    }
}

void RegionMap::MergeSmallRegions(const RegionOptions& options,
                                  const std::vector<int>& regionColor) {
    const std::size_t labelCount = regionColor.size();
    std::vector<std::vector<int>> pixels(labelCount);
    // Thickness is the largest edge distance before merging and is not updated later, so a region
    // that absorbs others can outgrow minArea but still count as too thin.
    std::vector<float> thickness(labelCount, 0.0f);
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const int label = m_labels[i];
        if (label < 0) continue;
        pixels[label].push_back(int(i));
        thickness[label] = std::max(thickness[label], m_distance[i]);
    }
    auto isSmall = [&](int label) {
        return !pixels[label].empty() && (int(pixels[label].size()) < options.minArea ||
                                          thickness[label] < options.minThickness);
    };
    std::vector<int> small;
    for (std::size_t label = 0; label < labelCount; ++label) {
        if (isSmall(int(label))) small.push_back(int(label));
    }
    // Smallest first, so tiny pieces can build up a small neighbour before its own turn comes. The
    // label breaks ties to keep the result repeatable.
    std::sort(small.begin(), small.end(), [&](int a, int b) {
        return pixels[a].size() != pixels[b].size() ? pixels[a].size() < pixels[b].size() : a < b;
    });

    m_joinedByLabel.assign(labelCount, 0);
    // Holds the label whose search last visited a pixel. Each label searches at most once, so the
    // array needs no clearing between searches.
    std::vector<int> reached(m_labels.size(), -1);
    std::vector<int> hits(labelCount, 0);
    std::vector<std::pair<int, int>> queue;
    for (const int label : small) {
        if (!isSmall(label)) continue;  // it may have grown from smaller ones joining it
        // Breadth-first search outward through outline pixels: the region that the most
        // of the search front reaches is the neighbour sharing the longest border.
        queue.clear();
        for (const int p : pixels[label]) {
            reached[p] = label;
            queue.emplace_back(p, 0);
        }
        std::vector<int> touched;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const auto [i, steps] = queue[head];
            const int x = i % m_width, row = i / m_width;
            const int neighbours[4][2] = {{x - 1, row}, {x + 1, row}, {x, row - 1}, {x, row + 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= m_width || n[1] >= m_height) continue;
                const int j = n[1] * m_width + n[0];
                if (reached[j] == label) continue;
                reached[j] = label;
                const int other = m_labels[j];
                // A region pixel is counted once and not queued, so the search does not pass
                // through one region to reach another.
                if (other >= 0) {
                    if (hits[other]++ == 0) touched.push_back(other);
                } else if (steps + 1 < options.mergeReach) {
                    queue.emplace_back(j, steps + 1);
                }
            }
        }
        // Most hits win, and equal hits go to the lower label. The target cannot be the region
        // itself, because its own pixels were marked as reached before the search.
        int target = -1;
        for (const int other : touched) {
            if (target < 0 || hits[other] > hits[target] ||
                (hits[other] == hits[target] && other < target)) {
                target = other;
            }
        }
        // Resetting just the touched entries keeps the cost of a search independent of the number
        // of labels.
        for (const int other : touched) hits[other] = 0;
        if (target < 0) continue;  // nothing near: it stays a region of its own

        // Relabelling at once lets later searches find the surviving region. The outline between
        // the two stays -1, so a merged region may consist of separate pieces.
        for (const int p : pixels[label]) m_labels[p] = target;
        pixels[target].insert(pixels[target].end(), pixels[label].begin(), pixels[label].end());
        pixels[label].clear();
        pixels[label].shrink_to_fit();
        // Earlier joins carry over: if A joined B and B now joins C, C counts 1 + 1 = 2.
        m_joinedByLabel[target] += 1 + m_joinedByLabel[label];
        ++m_mergedCount;
    }
}

// Drops emptied labels, numbers regions and palette colors by first occurrence, then picks each
// region's centre.
void RegionMap::Finish(const std::vector<int>& regionColor, const std::vector<Rgb>& colors) {
    const std::size_t labelCount = regionColor.size();
    std::vector<int> firstPixel(labelCount, -1);
    std::vector<int> area(labelCount, 0);
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const int label = m_labels[i];
        if (label < 0) continue;
        if (firstPixel[label] < 0) firstPixel[label] = int(i);
        ++area[label];
    }
    // Old labels were created in scan order, but merging moved pixels, so order again.
    std::vector<int> order;
    for (std::size_t label = 0; label < labelCount; ++label) {
        if (area[label] > 0) order.push_back(int(label));
    }
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return firstPixel[a] < firstPixel[b]; });
    std::vector<int> newLabel(labelCount, -1);
    std::vector<int> paletteIndex(colors.size(), -1);
    m_regions.clear();
    m_palette.clear();
    for (const int old : order) {
        newLabel[old] = int(m_regions.size());
        const int color = regionColor[old];
        // A color enters the palette when its first surviving region does, so colors whose regions
        // were all absorbed leave no gap in the numbering.
        if (paletteIndex[color] < 0) {
            paletteIndex[color] = int(m_palette.size());
            m_palette.push_back(colors[color]);
        }
        Region region;
        region.colorIndex = paletteIndex[color];
        region.area = area[old];
        region.firstPixel = firstPixel[old];
        region.joinedRegions = m_joinedByLabel[old];
        m_regions.push_back(region);
    }
    for (int& label : m_labels) {
        if (label >= 0) label = newLabel[label];
    }

    // Merging removed borders between touching regions, so the earlier distances are too small
    // there and must be measured again before centres are chosen.
    ComputeDistance();
    // Centre of each region: its pixel farthest from every edge; among equals the one
    // nearest the middle of its bounding box, so a square's number sits in its middle.
    const std::size_t regionCount = m_regions.size();
    std::vector<int> minX(regionCount, m_width), maxX(regionCount, -1);
    std::vector<int> minRow(regionCount, m_height), maxRow(regionCount, -1);
    for (int row = 0; row < m_height; ++row) {
        for (int x = 0; x < m_width; ++x) {
            const int label = m_labels[std::size_t(row) * m_width + x];
            if (label < 0) continue;
            minX[label] = std::min(minX[label], x);
            maxX[label] = std::max(maxX[label], x);
            minRow[label] = std::min(minRow[label], row);
            maxRow[label] = std::max(maxRow[label], row);
        }
    }
    std::vector<double> bestTie(regionCount, std::numeric_limits<double>::max());
    for (int row = 0; row < m_height; ++row) {
        for (int x = 0; x < m_width; ++x) {
            const std::size_t i = std::size_t(row) * m_width + x;
            const int label = m_labels[i];
            if (label < 0) continue;
            Region& region = m_regions[label];
            const double midX = 0.5 * (minX[label] + maxX[label]);
            const double midRow = 0.5 * (minRow[label] + maxRow[label]);
            const double tie = (x - midX) * (x - midX) + (row - midRow) * (row - midRow);
            // centerDistance starts at 0 and region pixels have at least 1, so the first pixel
            // visited is accepted. In a 4 by 4 square the four inner pixels tie on both tests, and
            // the strict comparison keeps the upper left one.
            if (m_distance[i] > region.centerDistance ||
                (m_distance[i] == region.centerDistance && tie < bestTie[label])) {
                region.centerDistance = m_distance[i];
                region.centerX = x;
                region.centerRow = row;
                bestTie[label] = tie;
            }
        }
    }
}

}  // namespace tools::levels
