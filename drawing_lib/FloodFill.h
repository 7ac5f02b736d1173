#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drawing_lib/Types.h"

namespace TelvaDrawing {

// The region finder of one opened line-art page. It answers "which pixels belong to the
// region under this touch" as a mask the size of the page: region pixels hold the fill color,
// all others (0, 0, 0, 0). Dark line-art pixels are walls; regions are 4-connected (a diagonal
// staircase of wall pixels closes a region). The canvas owns one per page and calls it on the
// main thread; one object must not be used from two threads at once.
//
// Which pixels are walls is fixed by the page and the threshold, so the constructor computes
// it once; a fill then only scans rows of that map and writes the mask.
class FloodFill {
public:
    // One horizontal run of filled pixels; a run with EndX < StartX is empty.
    struct FloodFillRange {
        int StartX = 0;  // first column, inclusive
        int EndX = -1;   // last column, inclusive
        int Y = 0;       // row

        constexpr FloodFillRange() = default;
        constexpr FloodFillRange(int startX, int endX, int y) : StartX(startX), EndX(endX), Y(y) {}
        constexpr bool IsEmpty() const { return EndX < StartX; }
        constexpr bool operator==(const FloodFillRange&) const = default;
    };

    // colors: the page's line-art pixels, pixel (x, y) at index x + y·W with row 0 the bottom
    // row; size: (W, H) in pixels (typically about 1000x1400, up to 2048x2048); tollerance: the
    // darkness threshold on the 0-255 channel scale; fillColor: channels 0..1, the value of
    // every region pixel in the masks (the canvas passes opaque white).
    // A negative width or height counts as 0. Pixels missing from a `colors` shorter than W·H
    // are walls, so a short array gives smaller regions instead of reads past its end.
    FloodFill(std::span<const Color32> colors, Vector2Int size, float tollerance, Color fillColor);

    // The mask of the region containing the pixel under `position` (page pixels; each
    // coordinate is truncated toward zero). Returns a new W·H array owned by the caller: the
    // fill color (as 8-bit channels) on the region, (0, 0, 0, 0) elsewhere. A wall pixel, or a
    // position off the page (the canvas clamps touches, so this is a caller's fault), gives a
    // mask with no pixel set.
    std::vector<Color32> FillMask(Vector2 position);

    // Whether pixel `index` (x + y·W) of the page can be filled: false when its R, G and B are
    // all below the threshold, whatever its alpha. Indices off the page are not passable.
    bool CheckPixel(int index) const;

    Vector2Int TextureDimensions() const { return {m_width, m_height}; }
    float Tollerance() const { return m_tollerance; }
    Color fillColor() const { return m_fillColor; }

    // The fill color as the 8-bit pixel written into masks: each channel clamped to 0..1 and
    // rounded to the nearest of 0..255, so opaque white is (255, 255, 255, 255).
    static Color32 ToColor32(Color color);

private:
    // A filled run waiting for its neighbour rows to be scanned. The run was found from the row
    // `Y - dy`, under the parent run [parentStart, parentEnd]; those pixels are known to be
    // filled, so that part of the row is not scanned again.
    struct PendingRun {
        FloodFillRange range;
        int parentStart;
        int parentEnd;
        int dy;
    };

    // Fills the run through the fillable pixel (x, y) in the visit bytes and returns it.
    FloodFillRange LinearFill(int x, int y);
    // Fills every run that starts in columns [from, to] of row y and queues it, found from
    // `parent` in direction dy.
    void ScanRow(int y, int from, int to, const FloodFillRange& parent, int dy);
    // Writes the new mask from the visit bytes, one pass, every pixel once.
    std::vector<Color32> BuildMask() const;
    // A new mask with no pixel set.
    std::vector<Color32> ClearMask() const;
    // Appends `count` pixels copied from `pattern`, a stretch of identical pixels.
    static void Append(std::vector<Color32>& results, const std::vector<Color32>& pattern,
                       std::size_t count);
    // Moves to a fresh visit mark for the next fill.
    void NextEpoch();
    // Index in m_state of pixel (0, y).
    std::size_t RowStart(int y) const {
        return kPadding + 1 + static_cast<std::size_t>(y) * (static_cast<std::size_t>(m_width) + 1);
    }

    // Bytes of slack before and after m_state, so that the 32-byte row scans near the first
    // and last rows stay inside the array.
    static constexpr std::size_t kPadding = 32;
    // m_state value of a wall; row separators hold it as well.
    static constexpr std::uint8_t kWall = 0xFF;
    // Length of the ready-made stretches masks are assembled from.
    static constexpr std::size_t kStretch = 512;
    // Visit marks cycle through 1..kMaxEpoch; the word-wise scans need marks of at most 128.
    static constexpr std::uint8_t kMaxEpoch = 128;

    int m_width = 0;
    int m_height = 0;
    float m_tollerance = 0.0f;
    Color m_fillColor;
    Color32 m_fillPixel;
    // One byte per pixel, rows of W bytes separated by one wall byte (so each row is fenced on
    // both sides and scans need no bounds tests): kWall for a wall, otherwise the visit mark of
    // the last fill that reached the pixel. A pixel is fillable in the current fill when its
    // byte is below m_epoch, which makes a new fill cost no clearing at all.
    std::vector<std::uint8_t> m_state;
    std::uint8_t m_epoch = 0;
    // Runs whose upper and lower neighbours are still to be scanned. Kept between fills so its
    // storage is reused.
    std::vector<PendingRun> m_ranges;
    // kStretch (or W·H, if less) clear pixels and as many fill-color pixels.
    std::vector<Color32> m_clearPixels;
    std::vector<Color32> m_fillPixels;
    // Bounding box of the current fill's pixels.
    int m_minX = 0;
    int m_maxX = -1;
    int m_minY = 0;
    int m_maxY = -1;
};

}  // namespace TelvaDrawing
