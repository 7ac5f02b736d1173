#include "drawing_lib/FloodFill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace TelvaDrawing {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the word-wise row scans number bytes from the low end of a word");

constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

std::uint64_t LoadWord(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// High bit set in every byte of `word` that is blocked: at or above the visit mark (visited in
// this fill, or a wall). `bias` is (128 - mark) in every byte. Adding it to the low seven bits
// never carries into the next byte, so each flag is exact and both the lowest and the highest
// flagged byte can be trusted.
std::uint64_t BlockedBytes(std::uint64_t word, std::uint64_t bias) {
    return (((word & kLowBits) + bias) | word) & kHighBits;
}

// The first blocked byte at or after p. A blocked byte must follow within the array (each row
// ends with a wall byte), and the array has slack for the last word.
const std::uint8_t* ScanRightToBlocked(const std::uint8_t* p, std::uint64_t bias) {
    for (;;) {
        const std::uint64_t flags = BlockedBytes(LoadWord(p), bias);
        if (flags != 0) {
            return p + std::countr_zero(flags) / 8;
        }
        p += 8;
    }
}

// The last blocked byte at or before p; each row starts after a wall byte.
const std::uint8_t* ScanLeftToBlocked(const std::uint8_t* p, std::uint64_t bias) {
    for (;;) {
        const std::uint64_t flags = BlockedBytes(LoadWord(p - 7), bias);
        if (flags != 0) {
            return p - std::countl_zero(flags) / 8;
        }
        p -= 8;
    }
}

// The first fillable byte in [p, last], or a pointer past `last` when there is none.
const std::uint8_t* ScanRightToFillable(const std::uint8_t* p, const std::uint8_t* last,
                                        std::uint64_t bias) {
    while (p <= last) {
        const std::uint64_t flags = ~BlockedBytes(LoadWord(p), bias) & kHighBits;
        if (flags != 0) {
            return p + std::countr_zero(flags) / 8;
        }
        p += 8;
    }
    return p;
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
    const std::uint64_t bias = (kMaxEpoch - m_epoch) * kOnes;
    std::uint8_t* row = m_state.data() + RowStart(y);
    std::uint8_t* at = row + x;
    const int startX = static_cast<int>(ScanLeftToBlocked(at - 1, bias) - row) + 1;
    const int endX = static_cast<int>(ScanRightToBlocked(at + 1, bias) - row) - 1;
    const std::size_t count = static_cast<std::size_t>(endX - startX + 1);
    std::memset(row + startX, m_epoch, count);

    Color32* out = m_results + static_cast<std::size_t>(y) * m_width + startX;
    const Color32 pixel = m_fillPixel;
    if (pixel.r == pixel.g && pixel.g == pixel.b && pixel.b == pixel.a) {
        // Opaque white (and clear) are one repeated byte: the fastest fill there is.
        std::memset(static_cast<void*>(out), pixel.r, count * sizeof(Color32));
    } else {
        std::fill_n(out, count, pixel);
    }
    m_ranges.emplace_back(startX, endX, y);
    return m_ranges.back();
}

std::vector<Color32> FloodFill::FillMask(Vector2 position) {
    std::vector<Color32> results(static_cast<std::size_t>(m_width) * m_height);
    // Truncation toward zero maps (-1, W) onto columns 0..W-1; anything else (and NaN) is off
    // the page.
    if (!(position.x > -1.0f && position.x < static_cast<float>(m_width) && position.y > -1.0f &&
          position.y < static_cast<float>(m_height))) {
        return results;
    }
    const int seedX = std::min(static_cast<int>(position.x), m_width - 1);
    const int seedY = std::min(static_cast<int>(position.y), m_height - 1);
    if (m_state[RowStart(seedY) + seedX] == kWall) {
        return results;
    }

    NextEpoch();
    const std::uint64_t bias = (kMaxEpoch - m_epoch) * kOnes;
    m_results = results.data();
    m_ranges.clear();
    LinearFill(seedX, seedY);

    while (!m_ranges.empty()) {
        const FloodFillRange range = m_ranges.back();
        m_ranges.pop_back();
        for (const int y : {range.Y - 1, range.Y + 1}) {
            if (y < 0 || y >= m_height) {
                continue;
            }
            const std::uint8_t* row = m_state.data() + RowStart(y);
            const std::uint8_t* last = row + range.EndX;
            const std::uint8_t* p = row + range.StartX;
            for (;;) {
                p = ScanRightToFillable(p, last, bias);
                if (p > last) {
                    break;
                }
                const FloodFillRange run = LinearFill(static_cast<int>(p - row), y);
                // The pixel right after a run is blocked, so the next candidate is one further.
                p = row + run.EndX + 2;
            }
        }
    }
    m_results = nullptr;
    return results;
}

}  // namespace TelvaDrawing
