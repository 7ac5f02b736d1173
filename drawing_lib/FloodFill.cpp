#include "drawing_lib/FloodFill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "drawing_lib/RowScan.h"

namespace TelvaDrawing {

FloodFill::FloodFill(std::span<const Color32> colors, Vector2Int size, float tollerance,
                     Color fillColor)
    : m_width(std::max(size.x, 0)),
      m_height(std::max(size.y, 0)),
      m_tollerance(tollerance),
      m_fillColor(fillColor),
      m_fillPixel(ToColor32(fillColor)) {
    if (m_width == 0 || m_height == 0) {
        m_width = 0;
        m_height = 0;
    }
    const std::size_t pixelCount = static_cast<std::size_t>(m_width) * m_height;
    const std::size_t stride = static_cast<std::size_t>(m_width) + 1;
    m_state.assign(2 * kPadding + static_cast<std::size_t>(m_height) * stride + 1, kWall);

    // A channel value is dark when it is below the threshold; comparing the integer channel with
    // the float threshold once per value keeps every threshold (fractions, 0, above 255, NaN)
    // exactly as the per-pixel comparison would treat it.
    bool dark[256];
    for (int v = 0; v < 256; ++v) {
        dark[v] = static_cast<float>(v) < tollerance;
    }
    const std::size_t known = std::min(pixelCount, colors.size());
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* row = m_state.data() + RowStart(y);
        const std::size_t first = static_cast<std::size_t>(y) * m_width;
        if (first >= known) {
            break;
        }
        const int columns = static_cast<int>(std::min<std::size_t>(m_width, known - first));
        const Color32* pixels = colors.data() + first;
        for (int x = 0; x < columns; ++x) {
            const Color32 c = pixels[x];
            row[x] = (dark[c.r] && dark[c.g] && dark[c.b]) ? kWall : 0;
        }
    }
    m_ranges.reserve(static_cast<std::size_t>(m_height) * 2 + 64);
    const std::size_t stretch = std::min<std::size_t>(pixelCount, kStretch);
    m_clearPixels.assign(stretch, Color32{});
    m_fillPixels.assign(stretch, m_fillPixel);
}

Color32 FloodFill::ToColor32(Color color) {
    auto channel = [](float v) -> std::uint8_t {
        if (!(v > 0.0f)) {
            return 0;  // also NaN
        }
        return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

bool FloodFill::CheckPixel(int index) const {
    if (index < 0 ||
        static_cast<std::size_t>(index) >= static_cast<std::size_t>(m_width) * m_height) {
        return false;
    }
    const int y = index / m_width;
    const int x = index % m_width;
    return m_state[RowStart(y) + x] != kWall;
}

void FloodFill::NextEpoch() {
    if (m_epoch < kMaxEpoch) {
        ++m_epoch;
        return;
    }
    // The marks are used up: forget every visit (walls stay) and start again at 1.
    for (std::uint8_t& b : m_state) {
        if (b != kWall) {
            b = 0;
        }
    }
    m_epoch = 1;
}

FloodFill::FloodFillRange FloodFill::LinearFill(int x, int y) {
    const RowScan scan(m_epoch);
    std::uint8_t* row = m_state.data() + RowStart(y);
    std::uint8_t* at = row + x;
    const int startX = static_cast<int>(scan.PrevBlocked(at - 1) - row) + 1;
    const int endX = static_cast<int>(scan.NextBlocked(at + 1) - row) - 1;
    std::memset(row + startX, m_epoch, static_cast<std::size_t>(endX - startX + 1));
    m_minX = std::min(m_minX, startX);
    m_maxX = std::max(m_maxX, endX);
    m_minY = std::min(m_minY, y);
    m_maxY = std::max(m_maxY, y);
    return {startX, endX, y};
}

void FloodFill::ScanRow(int y, int from, int to, const FloodFillRange& parent, int dy) {
    if (from > to || y < 0 || y >= m_height) {
        return;
    }
    const RowScan scan(m_epoch);
    const std::uint8_t* row = m_state.data() + RowStart(y);
    const std::uint8_t* last = row + to;
    const std::uint8_t* p = row + from;
    for (;;) {
        p = scan.NextFillable(p, last);
        if (p > last) {
            return;
        }
        const FloodFillRange run = LinearFill(static_cast<int>(p - row), y);
        m_ranges.push_back({run, parent.StartX, parent.EndX, dy});
        // The pixel right after a run is blocked, so the next candidate is one further.
        p = row + run.EndX + 2;
    }
}

std::vector<Color32> FloodFill::ClearMask() const {
    const std::size_t pixelCount = static_cast<std::size_t>(m_width) * m_height;
    std::vector<Color32> results;
    results.reserve(pixelCount);
    Append(results, m_clearPixels, pixelCount);
    return results;
}

std::vector<Color32> FloodFill::FillMask(Vector2 position) {
    // Truncation toward zero maps (-1, W) onto columns 0..W-1; anything else (and NaN) is off
    // the page.
    if (!(position.x > -1.0f && position.x < static_cast<float>(m_width) && position.y > -1.0f &&
          position.y < static_cast<float>(m_height))) {
        return ClearMask();
    }
    const int seedX = std::min(static_cast<int>(position.x), m_width - 1);
    const int seedY = std::min(static_cast<int>(position.y), m_height - 1);
    if (m_state[RowStart(seedY) + seedX] == kWall) {
        return ClearMask();
    }

    NextEpoch();
    m_minX = m_width;
    m_maxX = -1;
    m_minY = m_height;
    m_maxY = -1;
    m_ranges.clear();
    const FloodFillRange seed = LinearFill(seedX, seedY);
    // The seed run has no parent: both of its neighbour rows are scanned in full.
    m_ranges.push_back({seed, 0, -1, 1});

    while (!m_ranges.empty()) {
        const PendingRun pending = m_ranges.back();
        m_ranges.pop_back();
        const FloodFillRange& run = pending.range;
        const int dy = pending.dy;
        // Away from the parent: the whole width of the run.
        ScanRow(run.Y + dy, run.StartX, run.EndX, run, dy);
        // Back towards the parent: only where the run reaches past the parent's ends.
        if (pending.parentStart > pending.parentEnd) {
            ScanRow(run.Y - dy, run.StartX, run.EndX, run, -dy);
        } else {
            ScanRow(run.Y - dy, run.StartX, pending.parentStart - 1, run, -dy);
            ScanRow(run.Y - dy, pending.parentEnd + 1, run.EndX, run, -dy);
        }
    }
    return BuildMask();
}

void FloodFill::Append(std::vector<Color32>& results, const std::vector<Color32>& pattern,
                       std::size_t count) {
    // Appending from a ready-made stretch is a plain block copy, and each mask pixel is
    // written exactly once.
    while (count > 0) {
        const std::size_t n = std::min(count, pattern.size());
        results.insert(results.end(), pattern.data(), pattern.data() + n);
        count -= n;
    }
}

std::vector<Color32> FloodFill::BuildMask() const {
    const std::size_t pixelCount = static_cast<std::size_t>(m_width) * m_height;
    std::vector<Color32> results;
    results.reserve(pixelCount);
    const RowScan scan(m_epoch);
    // In index order: the runs of this fill's mark get the fill color, the stretches between
    // them (and everything outside the bounding box) stay clear.
    for (int y = m_minY; y <= m_maxY; ++y) {
        const std::uint8_t* row = m_state.data() + RowStart(y);
        const std::uint8_t* last = row + m_maxX;
        const std::uint8_t* p = row + m_minX;
        const std::size_t rowIndex = static_cast<std::size_t>(y) * m_width;
        for (;;) {
            p = scan.NextMarked(p, last);
            if (p > last) {
                break;
            }
            const std::uint8_t* end = scan.NextUnmarked(p + 1);
            const std::size_t first = rowIndex + static_cast<std::size_t>(p - row);
            Append(results, m_clearPixels, first - results.size());
            Append(results, m_fillPixels, static_cast<std::size_t>(end - p));
            p = end + 1;
        }
    }
    Append(results, m_clearPixels, pixelCount - results.size());
    return results;
}

}  // namespace TelvaDrawing
