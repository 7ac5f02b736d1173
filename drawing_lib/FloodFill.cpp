#include "drawing_lib/FloodFill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace TelvaDrawing {

namespace {

constexpr std::uint64_t kAll = ~std::uint64_t{0};

// Bits `from`..63 of a word.
constexpr std::uint64_t BitsFrom(int from) { return kAll << from; }
// Bits 0..`through` of a word.
constexpr std::uint64_t BitsThrough(int through) {
    return through == 63 ? kAll : (std::uint64_t{1} << (through + 1)) - 1;
}

}  // namespace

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
    m_wordsPerRow = static_cast<std::size_t>(m_width) / 64 + 1;
    m_passable.assign(static_cast<std::size_t>(m_height) * m_wordsPerRow, 0);
    m_filled.assign(m_passable.size(), 0);

    // A channel value is dark when it is below the threshold; comparing each integer channel
    // value with the float threshold once keeps every threshold (fractions, 0, above 255, NaN)
    // exactly as a per-pixel comparison treats it.
    bool dark[256];
    for (int v = 0; v < 256; ++v) {
        dark[v] = static_cast<float>(v) < tollerance;
    }
    const std::size_t known = std::min(pixelCount, colors.size());
    for (int y = 0; y < m_height; ++y) {
        const std::size_t first = static_cast<std::size_t>(y) * m_width;
        if (first >= known) {
            break;
        }
        const Color32* pixels = colors.data() + first;
        const int columns = static_cast<int>(std::min<std::size_t>(m_width, known - first));
        std::uint64_t* row = m_passable.data() + RowWord(y);
        for (int x = 0; x < columns; ++x) {
            const Color32 c = pixels[x];
            const bool passable = !(dark[c.r] && dark[c.g] && dark[c.b]);
            row[x / 64] |= static_cast<std::uint64_t>(passable) << (x % 64);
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
    return (m_passable[RowWord(y) + x / 64] >> (x % 64)) & 1;
}

void FloodFill::MarkRun(int startX, int endX, int y) {
    std::uint64_t* row = m_filled.data() + RowWord(y);
    const int first = startX / 64;
    const int last = endX / 64;
    if (first == last) {
        row[first] |= BitsFrom(startX % 64) & BitsThrough(endX % 64);
        return;
    }
    row[first] |= BitsFrom(startX % 64);
    std::fill(row + first + 1, row + last, kAll);
    row[last] |= BitsThrough(endX % 64);
}

FloodFill::FloodFillRange FloodFill::LinearFill(int x, int y) {
    const std::size_t row = RowWord(y);
    const std::size_t at = row + static_cast<std::size_t>(x / 64);
    const int bit = x % 64;

    // Right: the first pixel after x that cannot be filled. The row's spare bits are walls,
    // so this stops inside the row.
    std::size_t w = at;
    std::uint64_t stop = ~Fillable(w) & BitsFrom(bit);
    while (stop == 0) {
        stop = ~Fillable(++w);
    }
    const int endX = static_cast<int>((w - row) * 64) + std::countr_zero(stop) - 1;

    // Left: the last pixel before x that cannot be filled, or the row's start.
    int startX = 0;
    w = at;
    stop = bit == 0 ? 0 : ~Fillable(w) & BitsThrough(bit - 1);
    for (;;) {
        if (stop != 0) {
            startX = static_cast<int>((w - row) * 64) + 63 - std::countl_zero(stop) + 1;
            break;
        }
        if (w == row) {
            break;
        }
        stop = ~Fillable(--w);
    }

    MarkRun(startX, endX, y);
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
    const std::size_t row = RowWord(y);
    const std::size_t lastWord = row + static_cast<std::size_t>(to / 64);
    while (from <= to) {
        std::size_t w = row + static_cast<std::size_t>(from / 64);
        std::uint64_t open = Fillable(w) & BitsFrom(from % 64);
        while (open == 0 && w < lastWord) {
            open = Fillable(++w);
        }
        if (open == 0) {
            return;
        }
        const int x = static_cast<int>((w - row) * 64) + std::countr_zero(open);
        if (x > to) {
            return;
        }
        const FloodFillRange run = LinearFill(x, y);
        m_ranges.push_back({run, parent.StartX, parent.EndX, dy});
        // The pixel right after a run cannot be filled, so the next candidate is one further.
        from = run.EndX + 2;
    }
}

MaskPixels FloodFill::FillMask(Vector2 position) {
    // Truncation toward zero maps (-1, W) onto columns 0..W-1; anything else (and NaN) is off
    // the page.
    if (!(position.x > -1.0f && position.x < static_cast<float>(m_width) && position.y > -1.0f &&
          position.y < static_cast<float>(m_height))) {
        m_lastEmpty = true;
        return ClearMask();
    }
    const int seedX = std::min(static_cast<int>(position.x), m_width - 1);
    const int seedY = std::min(static_cast<int>(position.y), m_height - 1);
    if (!((m_passable[RowWord(seedY) + seedX / 64] >> (seedX % 64)) & 1)) {
        m_lastEmpty = true;
        return ClearMask();
    }
    m_lastEmpty = false;

    // Forget the previous fill: only the rows it reached carry bits.
    if (m_minY <= m_maxY) {
        std::fill(m_filled.begin() + static_cast<std::ptrdiff_t>(RowWord(m_minY)),
                  m_filled.begin() + static_cast<std::ptrdiff_t>(RowWord(m_maxY + 1)), 0);
    }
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

void FloodFill::Write(Color32* out, const std::vector<Color32>& pattern, std::size_t count) {
    // Copying from a ready-made stretch is a plain block copy of short, fixed-size pieces.
    while (count > 0) {
        const std::size_t n = std::min(count, pattern.size());
        std::memcpy(out, pattern.data(), n * sizeof(Color32));
        out += n;
        count -= n;
    }
}

FloodFill::RegionBounds FloodFill::LastRegionBounds() const {
    if (m_lastEmpty) return {};
    return {m_minX, m_maxX, m_minY, m_maxY};
}

MaskPixels FloodFill::ClearMask() const {
    return MaskPixels::Zeroed(static_cast<std::size_t>(m_width) * m_height);
}

template <typename RunVisitor>
void FloodFill::ForEachRun(RunVisitor&& run) const {
    const std::size_t firstWord = static_cast<std::size_t>(m_minX / 64);
    const std::size_t lastWord = static_cast<std::size_t>(m_maxX / 64);
    for (int y = m_minY; y <= m_maxY; ++y) {
        const std::uint64_t* filled = m_filled.data() + RowWord(y);
        const std::size_t rowIndex = static_cast<std::size_t>(y) * m_width;
        std::size_t w = firstWord;
        std::uint64_t bits = filled[w];
        for (;;) {
            while (bits == 0 && w < lastWord) {
                bits = filled[++w];
            }
            if (bits == 0) {
                break;
            }
            const std::size_t startX = w * 64 + std::countr_zero(bits);
            // The run ends at the first clear bit; the row's spare bits are never set.
            std::uint64_t gaps = ~bits & BitsFrom(static_cast<int>(startX % 64));
            while (gaps == 0) {
                gaps = ~filled[++w];
            }
            const std::size_t endX = w * 64 + std::countr_zero(gaps);  // exclusive
            run(rowIndex + startX, endX - startX);
            bits = filled[w] & BitsFrom(static_cast<int>(endX % 64));
        }
    }
}

void FloodFill::WriteRuns(MaskPixels& results) const {
    Color32* out = results.data();
    ForEachRun(
        [&](std::size_t index, std::size_t count) { Write(out + index, m_fillPixels, count); });
}

void FloodFill::WriteEveryPixel(MaskPixels& results) const {
    Color32* out = results.data();
    std::size_t written = 0;
    ForEachRun([&](std::size_t index, std::size_t count) {
        Write(out + written, m_clearPixels, index - written);
        Write(out + index, m_fillPixels, count);
        written = index + count;
    });
    Write(out + written, m_clearPixels, results.size() - written);
}

MaskPixels FloodFill::BuildMask() const {
    const std::size_t pixelCount = static_cast<std::size_t>(m_width) * m_height;
    // The bytes the region can reach: no more than the stretch from its first to its last pixel,
    // nor than its bounding box's rows, each of which may straddle two more pages.
    constexpr std::size_t kPage = 4096;
    const std::size_t first = static_cast<std::size_t>(m_minY) * m_width + m_minX;
    const std::size_t last = static_cast<std::size_t>(m_maxY) * m_width + m_maxX;
    const std::size_t rows = static_cast<std::size_t>(m_maxY - m_minY + 1);
    const std::size_t columns = static_cast<std::size_t>(m_maxX - m_minX + 1);
    const std::size_t reached = std::min((last - first + 1) * sizeof(Color32) + kPage,
                                         rows * (columns * sizeof(Color32) + 2 * kPage));
    const std::size_t maskBytes = pixelCount * sizeof(Color32);
    if (maskBytes < MaskPixels::kMapBytes || reached * kZeroPageCost <= maskBytes) {
        MaskPixels results = MaskPixels::Zeroed(pixelCount);
        WriteRuns(results);
        return results;
    }
    MaskPixels results = MaskPixels::Uninitialized(pixelCount);
    WriteEveryPixel(results);
    return results;
}

}  // namespace TelvaDrawing
