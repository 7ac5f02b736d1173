#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drawing_lib/MaskPixels.h"
#include "drawing_lib/Types.h"

namespace TelvaDrawing {

// The region finder of one opened line-art page. It answers "which pixels belong to the
// region under this touch" as a mask the size of the page: region pixels hold the fill color,
// all others (0, 0, 0, 0). Dark line-art pixels are walls; regions are 4-connected (a diagonal
// staircase of wall pixels closes a region). The canvas owns one per page and calls it on the
// main thread; one object must not be used from two threads at once.
//
// Which pixels are walls is fixed by the page and the threshold, so the constructor computes
// that once, one bit per pixel; a fill then steps through rows 64 pixels at a time. A mask that
// is mostly clear starts as zero pages and only its region is written; a mostly filled one is
// written pixel by pixel, once each.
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
    // mask with no pixel set. A small region on a large page costs time and memory for the
    // region's pages only; the clear rest is mapped but never written.
    MaskPixels FillMask(Vector2 position);

    // Whether pixel `index` (x + y·W) of the page can be filled: false when its R, G and B are
    // all below the threshold, whatever its alpha. Indices off the page are not passable.
    bool CheckPixel(int index) const;

    // The smallest box around the region of the last FillMask, in pixels (inclusive), so a
    // caller can read or copy only the rows and columns the mask can have set. Empty after a
    // fill that found no region, and before the first fill.
    struct RegionBounds {
        int minX = 0;
        int maxX = -1;
        int minY = 0;
        int maxY = -1;
        constexpr bool IsEmpty() const { return maxX < minX || maxY < minY; }
        constexpr bool operator==(const RegionBounds&) const = default;
    };
    RegionBounds LastRegionBounds() const;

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

    // Fills the run through the fillable pixel (x, y) and returns it.
    FloodFillRange LinearFill(int x, int y);
    // Fills and queues every run that has a pixel in columns [from, to] of row y, found from
    // `parent` in direction dy.
    void ScanRow(int y, int from, int to, const FloodFillRange& parent, int dy);
    // Marks columns [startX, endX] of row y as filled.
    void MarkRun(int startX, int endX, int y);
    // Writes the new mask from the filled bits, choosing the cheaper of WriteRuns and
    // WriteEveryPixel for the region's extent.
    MaskPixels BuildMask() const;
    // A new mask with no pixel set.
    MaskPixels ClearMask() const;
    // Calls run(index, count) for every filled run, in index order (`index` is x + y·W).
    template <typename RunVisitor>
    void ForEachRun(RunVisitor&& run) const;
    // Sets the filled runs of a mask whose other pixels are already clear.
    void WriteRuns(MaskPixels& results) const;
    // Sets every pixel of an unwritten mask once: the filled runs and the gaps between them.
    void WriteEveryPixel(MaskPixels& results) const;
    // Writes `count` pixels at `out` copied from `pattern`, a stretch of identical pixels.
    static void Write(Color32* out, const std::vector<Color32>& pattern, std::size_t count);

    // Pixel x of row y is bit x % 64 of word y·m_wordsPerRow + x / 64.
    std::size_t RowWord(int y) const { return static_cast<std::size_t>(y) * m_wordsPerRow; }
    // The pixels of word w (an index from RowWord) that can still be filled.
    std::uint64_t Fillable(std::size_t w) const { return m_passable[w] & ~m_filled[w]; }

    // Length of the ready-made stretches masks are assembled from. Short copies keep to plain
    // vector stores; long ones switch to string-move instructions, which are much slower on
    // some processors.
    static constexpr std::size_t kStretch = 512;
    // A fresh zero page costs a page fault and the system's clearing of it: about as much as
    // writing thirty already-mapped pages. Masks whose region reaches more than this share of
    // the page (1/kZeroPageCost) are therefore written in full into reused heap memory.
    static constexpr std::size_t kZeroPageCost = 32;

    int m_width = 0;
    int m_height = 0;
    float m_tollerance = 0.0f;
    Color m_fillColor;
    Color32 m_fillPixel;
    // Words per row: one more than W needs, so that every row ends in at least one wall bit
    // and a search to the right always stops inside its row.
    std::size_t m_wordsPerRow = 1;
    // One bit per pixel, fixed by the page and the threshold: 1 where the pixel can be filled.
    std::vector<std::uint64_t> m_passable;
    // One bit per pixel: 1 where the current fill has reached. Rows the previous fill touched
    // are cleared at the start of the next one, so no fill pays for the whole page.
    std::vector<std::uint64_t> m_filled;
    // Runs whose upper and lower neighbours are still to be scanned. Kept between fills so its
    // storage is reused.
    std::vector<PendingRun> m_ranges;
    // kStretch (or W·H, if less) clear pixels and as many fill-color pixels.
    std::vector<Color32> m_clearPixels;
    std::vector<Color32> m_fillPixels;
    // Bounding box of the current (or last) fill's pixels.
    int m_minX = 0;
    int m_maxX = -1;
    int m_minY = 0;
    int m_maxY = -1;
    // The last fill found no region (a wall or a position off the page).
    bool m_lastEmpty = true;
};

}  // namespace TelvaDrawing
