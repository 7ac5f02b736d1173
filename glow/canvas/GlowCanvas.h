#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "drawing_lib/FloodFill.h"
#include "drawing_lib/Types.h"
#include "glow/canvas/HaloField.h"
#include "glow/canvas/StrokeRaster.h"
#include "glow/canvas/UndoHistory.h"
#include "platform/core/Math.h"
#include "platform/render/RectInt.h"

namespace colorwood::glow {

// A picture as the canvas takes it in: width·height pixels, row 0 the bottom row.
struct CanvasImage {
    int width = 0;
    int height = 0;
    std::vector<engine::core::Color32> pixels;

    bool IsValid() const {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
};

// The glow canvas: one opaque painting over a line-art page, drawn with strokes of light, an
// eraser that brings the page back, a plain brush, a bucket that fills a region of the line
// art and stickers, with a bounded undo history. Coordinates are canvas pixels with the origin
// at the bottom-left corner.
//
// A stroke is drawn segment by segment as it arrives: each segment widens the stroke's
// coverage mask and only the rectangle it can light is drawn again, from the picture as it was
// before the stroke. No point of the stroke is kept. Main thread only.
class GlowCanvas {
public:
    using Pixel = engine::core::Color32;

    // The native draw modes, as the painter sends them.
    enum class DrawMode { Draw = 0, Erase = 1, Brush = 2, Bucket = 3 };

    struct Limits {
        std::size_t undoActions = 10;
        std::size_t undoBytes = std::size_t{48} << 20;
    };

    // The color of the page behind transparent line art: a deep night blue.
    static constexpr Pixel kPageColor{14, 12, 34, 255};
    static constexpr float kMinLineWidth = 1.0f;
    static constexpr float kMaxLineWidth = 160.0f;
    static constexpr float kDefaultLineWidth = 24.0f;
    // The largest canvas side accepted, in pixels.
    static constexpr int kMaxSide = 4096;

    GlowCanvas();
    explicit GlowCanvas(Limits limits);

    // Opens a painting of width x height pixels. start: the picture to begin from (a saved
    // painting, or the line art); page: the line art in its line color, which the eraser
    // brings back; walls: the line art in white, whose bright pixels bound the bucket's
    // regions. Transparent pixels are laid over kPageColor, so the painting is opaque. A start
    // picture of another size is replaced by the page, a page of another size by kPageColor;
    // walls of another size come from the page. Returns false (and stays closed) for a size
    // outside 1..kMaxSide. Resets the tools: white, width kDefaultLineWidth, mode Draw.
    bool Open(int width, int height, const CanvasImage& start, const CanvasImage& page,
              const CanvasImage& walls);
    // Forgets the painting; every later call does nothing until the next Open.
    void Close();
    bool IsOpen() const { return m_width > 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::span<const Pixel> Pixels() const { return m_pixels; }
    std::span<const Pixel> Page() const { return m_page; }

    // Tools. A color's alpha is ignored (light is opaque). The width is a stroke's diameter in
    // canvas pixels: NaN is ignored, anything else is clamped to kMinLineWidth..kMaxLineWidth.
    // Each takes effect from the next stroke.
    void SetColor(Pixel color);
    void SetLineWidth(float width);
    void SetDrawMode(DrawMode mode);
    void SetBrush(BrushTip tip);
    void SetSticker(CanvasImage sticker);
    Pixel Color() const { return m_color; }
    float LineWidth() const { return m_lineWidth; }
    DrawMode Mode() const { return m_mode; }

    // A stroke: TouchDown, any TouchDragg, then TouchUp at the last point or TouchUp2 when it
    // ends without one. A down while a stroke is open closes that stroke first; a drag or up
    // without an open stroke does nothing. A down in Bucket mode fills the region under it.
    // NaN coordinates are ignored; far-off ones are brought to within a stroke of the canvas.
    void TouchDown(TelvaDrawing::Vector2 position);
    void TouchDragg(TelvaDrawing::Vector2 position);
    void TouchUp(TelvaDrawing::Vector2 position);
    void TouchUp2();
    bool IsStroking() const { return m_stroking; }

    // Stamps the sticker centred on position, its longer side a quarter of the canvas's
    // shorter side. Nothing when no sticker is set.
    void DrawSticker(TelvaDrawing::Vector2 position);
    // Brings the whole page back (one action: it can be undone).
    void Clear();
    // Takes back the newest action (an open stroke is closed first). Nothing when there is none.
    void Undo();
    std::size_t UndoCount() const { return m_history.Count(); }
    std::size_t UndoBytes() const { return m_history.Bytes(); }

    // Draws the open stroke again over `rect` (clipped to the canvas): its light, erasing or
    // paint, from the picture as it was before the stroke. The canvas calls this for each new
    // segment; called on the whole canvas it is a full re-glow.
    void Relight(engine::render::RectInt rect);

    // The rectangle changed since the last call (empty when nothing changed).
    engine::render::RectInt TakeDirty();

private:
    void Segment(TelvaDrawing::Vector2 from, TelvaDrawing::Vector2 to);
    void EndStroke();
    void Fill(TelvaDrawing::Vector2 position);
    // Copies the open action's tiles from the picture into the before-picture and commits it.
    void FinishAction(bool clearMask);
    void MarkDirty(engine::render::RectInt rect);
    bool Clean(TelvaDrawing::Vector2& position) const;

    Limits m_limits;
    int m_width = 0;
    int m_height = 0;
    std::vector<Pixel> m_pixels;
    // The picture as it was when the open action began.
    std::vector<Pixel> m_before;
    std::vector<Pixel> m_page;
    std::vector<Pixel> m_walls;
    std::unique_ptr<TelvaDrawing::FloodFill> m_fill;
    std::vector<std::uint8_t> m_mask;
    std::vector<std::uint8_t> m_halo;
    HaloField m_haloField;
    UndoHistory m_history;

    Pixel m_color{255, 255, 255, 255};
    float m_lineWidth = kDefaultLineWidth;
    DrawMode m_mode = DrawMode::Draw;
    BrushTip m_brush;
    CanvasImage m_sticker;

    bool m_stroking = false;
    DrawMode m_strokeMode = DrawMode::Draw;
    Pixel m_strokeColor{255, 255, 255, 255};
    float m_strokeRadius = 0.0f;
    HaloField::Settings m_strokeHalo;
    TelvaDrawing::Vector2 m_last;

    engine::render::RectInt m_dirty;
};

}  // namespace colorwood::glow
