#pragma once

#include <cstdint>
#include <vector>

#include "tools/levels/RgbaImage.h"

namespace tools::levels {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// How flat pixels become regions. Distances are Euclidean in 0-255 RGB units.
struct RegionOptions {
    // A pixel whose brightest channel is at most this is outline, not a region.
    int outlineDarkness = 72;
    // Pixels more transparent than this are outline.
    int minAlpha = 128;
    // Palette colors closer than this are one color.
    int paletteMergeDistance = 24;
    // Regions with fewer pixels than this, or thinner than minThickness pixels from their
    // middle to their edge, are too small for a child's finger and join a neighbour.
    int minArea = 400;
    float minThickness = 3.0f;
    // How far (pixels, across outline) a small region looks for the neighbour it joins.
    int mergeReach = 16;
};

// One region of the map.
struct Region {
    int colorIndex = 0;     // palette index, numbered by first occurrence from 0
    int area = 0;           // pixels
    int firstPixel = 0;     // row-major index (top row first) of its first pixel
    int joinedRegions = 0;  // small regions merged into this one
    // Its pixel farthest from every edge, in picture columns and rows (top row first), and
    // that distance in pixels.
    int centerX = 0;
    int centerRow = 0;
    float centerDistance = 0.0f;
};

// The regions of one flat picture: 4-connected areas of one palette color, separated by
// outline pixels (dark or transparent). Colors are snapped to the picture's main colors so
// stray edge pixels do not become regions of their own, near-equal colors share one palette
// entry, and regions too small to tap are merged into a neighbour. Regions are ordered by
// their first pixel in reading order (top row first, left to right), and palette indices
// follow the order in which colors first occur in that region list.
class RegionMap {
public:
    static RegionMap Find(const RgbaImage& flat, const RegionOptions& options);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Region index per pixel (row-major, top row first), or -1 for outline.
    const std::vector<int>& Labels() const { return m_labels; }
    int LabelAt(int x, int row) const { return m_labels[std::size_t(row) * m_width + x]; }
    const std::vector<Region>& Regions() const { return m_regions; }
    const std::vector<Rgb>& Palette() const { return m_palette; }
    // Per pixel: 1 + the distance in pixels to the nearest edge pixel of its region (a pixel
    // of it that touches another label or the picture's border), so edge pixels have 1,
    // their inner neighbours 2, and so on; 0 for outline pixels.
    const std::vector<float>& EdgeDistance() const { return m_distance; }
    int MergedRegionCount() const { return m_mergedCount; }

private:
    void Classify(const RgbaImage& flat, const RegionOptions& options,
                  std::vector<int>& colorOfPixel, std::vector<Rgb>& colors) const;
    void Label(const std::vector<int>& colorOfPixel, std::vector<int>& regionColor);
    void ComputeDistance();
    void MergeSmallRegions(const RegionOptions& options, const std::vector<int>& regionColor);
    void Finish(const std::vector<int>& regionColor, const std::vector<Rgb>& colors);

    int m_width = 0;
    int m_height = 0;
    std::vector<int> m_labels;
    std::vector<float> m_distance;
    std::vector<Region> m_regions;
    std::vector<Rgb> m_palette;
    int m_mergedCount = 0;
    std::vector<int> m_joinedByLabel;  // while merging: regions absorbed, by first label
};

}  // namespace tools::levels
