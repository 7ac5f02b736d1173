/*
 * Turns touch input into an opaque picture, keeping the picture from before the current action
 * beside the live one. A touch becomes a segment that widens the coverage mask; Relight then
 * recomputes the affected rectangle from the before-picture, so overlapping segments never add
 * their light twice. Bucket, sticker and clear write the live picture directly. Each action runs
 * in the same order: begin in the history, capture the rectangle, write pixels, mark them dirty,
 * then finish, which brings the before-picture level and commits. Between actions the two pictures
 * are equal and the mask is zero.
 */
#include "glow/canvas/GlowCanvas.h"

#include <algorithm>
#include <cmath>

#include "glow/canvas/GlowLight.h"

namespace colorwood::glow {

using engine::render::RectInt;
using TelvaDrawing::Vector2;

namespace {

using Pixel = GlowCanvas::Pixel;

// A pixel laid over the page color, so the painting never holds transparency.
Pixel Opaque(Pixel p) {
    // Adding 127 before dividing by 255 rounds to nearest. White at alpha 128 over the page's red
    // of 14 gives (32640 + 1778 + 127) / 255 = 135.
    if (p.a == 255) return p;
    const Pixel page = GlowCanvas::kPageColor;
    auto over = [a = int{p.a}](int c, int behind) {
        return static_cast<std::uint8_t>((c * a + behind * (255 - a) + 127) / 255);
    };
    return {over(p.r, page.r), over(p.g, page.g), over(p.b, page.b), 255};
}

// Requires the exact size because the canvas arrays share one index; IsValid also ensures that the
// pixel count matches the stated sides.
bool Fits(const CanvasImage& image, int width, int height) {
    return image.IsValid() && image.width == width && image.height == height;
}

// Line-art pixels brighter than this bound the bucket's regions.
constexpr int kWallBrightness = 96;
// How the halo's spread follows the stroke's width, and its limits in canvas pixels.
constexpr float kHaloPerWidth = 0.75f;
// Width 24 gives sigma 18. Width 1 would give 0.75 and is raised to 1.5; from width 64 up the
// sigma stays at 48.
constexpr float kMinHaloSigma = 1.5f;
constexpr float kMaxHaloSigma = 48.0f;

// An empty rectangle stays empty; growing it would turn "nothing touched" into a real area of 2·by
// on each side.
RectInt Grow(RectInt rect, int by) {
    if (rect.IsEmpty()) return rect;
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

// Empty inputs are skipped because their origin would otherwise stretch the box towards a place
// where nothing changed.
RectInt Union(RectInt a, RectInt b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

}  // namespace

GlowCanvas::GlowCanvas() : GlowCanvas(Limits{}) {}

GlowCanvas::GlowCanvas(Limits limits)
    : m_limits(limits), m_history(limits.undoActions, limits.undoBytes) {}

bool GlowCanvas::Open(int width, int height, const CanvasImage& start, const CanvasImage& page,
                      const CanvasImage& walls) {
    // Closing comes first, so a refused size leaves the canvas closed instead of showing the
    // previous painting.
    Close();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_width = width;
    m_height = height;
    if (Fits(page, width, height)) {
        m_page.resize(count);
        std::transform(page.pixels.begin(), page.pixels.end(), m_page.begin(), Opaque);
    } else {
        m_page.assign(count, kPageColor);
    }
    if (Fits(start, width, height)) {
        m_pixels.resize(count);
        std::transform(start.pixels.begin(), start.pixels.end(), m_pixels.begin(), Opaque);
    } else {
        m_pixels = m_page;
    }
    // Walls of the right size keep their alpha, which Fill takes into account. The fallback page
    // is already opaque.
    m_walls = Fits(walls, width, height) ? walls.pixels : m_page;
    // Establishes what every action relies on: the before-picture equals the live one and no
    // coverage is left over.
    m_before = m_pixels;
    m_mask.assign(count, 0);
    m_history.Reset(width, height);
    m_color = {255, 255, 255, 255};
    m_lineWidth = kDefaultLineWidth;
    m_mode = DrawMode::Draw;
    // Everything counts as changed, so the first TakeDirty hands out the full picture.
    m_dirty = {0, 0, width, height};
    return true;
}

// A width of 0 is what makes IsOpen false. An open stroke is dropped without a commit, and the
// fill goes too because it was built from this painting's walls. The brush tip and sticker are
// kept for the next Open.
void GlowCanvas::Close() {
    m_width = 0;
    m_height = 0;
    m_pixels = {};
    m_before = {};
    m_page = {};
    m_walls = {};
    m_fill.reset();
    m_mask = {};
    m_halo = {};
    m_history.Reset(0, 0);
    m_stroking = false;
    m_dirty = {};
}

void GlowCanvas::SetColor(Pixel color) { m_color = {color.r, color.g, color.b, 255}; }

void GlowCanvas::SetLineWidth(float width) {
    if (std::isnan(width)) return;
    m_lineWidth = std::clamp(width, kMinLineWidth, kMaxLineWidth);
}

void GlowCanvas::SetDrawMode(DrawMode mode) { m_mode = mode; }

void GlowCanvas::SetBrush(BrushTip tip) { m_brush = std::move(tip); }

void GlowCanvas::SetSticker(CanvasImage sticker) { m_sticker = std::move(sticker); }

// NaN must be refused before the clamp, which would let it through. The margin of 160 is twice the
// largest stroke radius of 80, so a point held at the limit lies well outside the picture;
// infinite coordinates end there too.
bool GlowCanvas::Clean(Vector2& position) const {
    if (std::isnan(position.x) || std::isnan(position.y)) return false;
    const float margin = kMaxLineWidth;
    position.x = std::clamp(position.x, -margin, static_cast<float>(m_width) + margin);
    position.y = std::clamp(position.y, -margin, static_cast<float>(m_height) + margin);
    return true;
}

// Position is checked before an open stroke is closed, so a NaN down leaves that stroke running.
void GlowCanvas::TouchDown(Vector2 position) {
    if (!IsOpen() || !Clean(position)) return;
    if (m_stroking) EndStroke();
    if (m_mode == DrawMode::Bucket) {
        Fill(position);
        return;
    }
    m_history.Begin();
    m_stroking = true;
    // Mode, color and width are copied for the stroke: Relight redraws old segments along with new
    // ones, and a change halfway would recolor light already drawn.
    m_strokeMode = m_mode;
    m_strokeColor = m_color;
    m_strokeRadius = m_lineWidth * 0.5f;
    m_strokeHalo = HaloField::ForSigma(
        std::clamp(m_lineWidth * kHaloPerWidth, kMinHaloSigma, kMaxHaloSigma));
    m_last = position;
    // The segment of no length lets a tap without any drag leave a mark.
    Segment(position, position);
}

void GlowCanvas::TouchDragg(Vector2 position) {
    if (!m_stroking || !Clean(position)) return;
    Segment(m_last, position);
    m_last = position;
}

void GlowCanvas::TouchUp(Vector2 position) {
    if (!m_stroking) return;
    // A last point equal to the previous one adds nothing and is skipped. A NaN position also
    // skips the segment, but the stroke still ends.
    if (Clean(position) && !(position == m_last)) Segment(m_last, position);
    EndStroke();
}

void GlowCanvas::TouchUp2() {
    if (m_stroking) EndStroke();
}

void GlowCanvas::Segment(Vector2 from, Vector2 to) {
    RectInt touched;
    if (m_strokeMode == DrawMode::Brush) {
        touched = StrokeRaster::AddStamps(m_mask, m_width, m_height, from, to, m_strokeRadius,
                                          m_brush);
    } else {
        touched = StrokeRaster::AddCapsule(m_mask, m_width, m_height, from, to, m_strokeRadius);
    }
    // Light spreads past the mask by the halo's reach, so the redrawn area must grow by as much or
    // the glow would be cut off at its edge. Erasing and painting change only covered pixels.
    if (m_strokeMode == DrawMode::Draw) touched = Grow(touched, HaloField::Reach(m_strokeHalo));
    Relight(touched);
}

void GlowCanvas::Relight(RectInt rect) {
    // Clipping comes before any indexing, since a grown rectangle can extend past the canvas.
    rect = RectInt::Intersect(rect, {0, 0, m_width, m_height});
    if (!m_stroking || rect.IsEmpty()) return;
    // Capturing reads the before-picture, which stays fixed during the stroke, so a later segment
    // over the same place still saves the pixels from before the stroke.
    m_history.Capture(rect, m_before);
    if (m_strokeMode == DrawMode::Draw) {
        m_haloField.Compute(m_mask, m_width, m_height, rect, m_strokeHalo, m_halo);
    }
    for (int y = rect.y; y < rect.yMax(); ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * m_width + rect.x;
        const Pixel* before = m_before.data() + at;
        Pixel* out = m_pixels.data() + at;
        const std::uint8_t* coverage = m_mask.data() + at;
        switch (m_strokeMode) {
            // The halo buffer is indexed from the rectangle's own corner with rows rect.width
            // long, unlike the mask and pictures, which use canvas rows.
            case DrawMode::Draw:
                GlowLight::Glow(before, out, coverage,
                                m_halo.data() + static_cast<std::size_t>(y - rect.y) * rect.width,
                                rect.width, m_strokeColor);
                break;
            case DrawMode::Erase:
                GlowLight::Erase(before, out, coverage, m_page.data() + at, rect.width);
                break;
            case DrawMode::Brush:
            // TouchDown sends Bucket to Fill and returns before the stroke's mode is set, so this
            // case just completes the switch.
            case DrawMode::Bucket:
                GlowLight::Paint(before, out, coverage, rect.width, m_strokeColor);
                break;
        }
    }
    MarkDirty(rect);
}

void GlowCanvas::EndStroke() {
    FinishAction(true);
    m_stroking = false;
}

// Copying the open tiles is enough because writers capture their rectangle first. It has to happen
// before Commit, while the history still lists those tiles. Strokes also clear their coverage
// here, or the next stroke would redraw it in its own color.
void GlowCanvas::FinishAction(bool clearMask) {
    for (int index : m_history.OpenTiles()) {
        const RectInt tile = m_history.TileRect(index);
        for (int y = tile.y; y < tile.yMax(); ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * m_width + tile.x;
            std::copy_n(m_pixels.data() + at, tile.width, m_before.data() + at);
            if (clearMask) std::fill_n(m_mask.data() + at, tile.width, std::uint8_t{0});
        }
    }
    m_history.Commit();
}

void GlowCanvas::Fill(Vector2 position) {
    // Clean allows points up to 160 pixels outside, so the canvas bounds are tested again here.
    if (position.x < 0.0f || position.y < 0.0f || position.x >= static_cast<float>(m_width) ||
        position.y >= static_cast<float>(m_height)) {
        return;
    }
    // Built at the first fill and kept until Close, as the walls do not change while the painting
    // is open.
    if (m_fill == nullptr) {
        // Bright line-art pixels are walls; the fill treats dark pixels as walls.
        std::vector<TelvaDrawing::Color32> walls(m_walls.size());
        for (std::size_t i = 0; i < walls.size(); ++i) {
            const Pixel p = m_walls[i];
            // Brightness is the largest channel scaled by alpha: an opaque 200 is a wall, while
            // 200 at alpha 100 gives 78 and is not. Exactly 96 still counts as floor.
            const int brightness = std::max({p.r, p.g, p.b}) * p.a / 255;
            const std::uint8_t v = brightness > kWallBrightness ? 0 : 255;
            walls[i] = {v, v, v, 255};
        }
        m_fill = std::make_unique<TelvaDrawing::FloodFill>(
            walls, TelvaDrawing::Vector2Int{m_width, m_height}, 128.0f,
            TelvaDrawing::Color{1, 1, 1, 1});
    }
    const TelvaDrawing::MaskPixels region = m_fill->FillMask(position);
    // The box starts inside out, so x1 stays at -1 if no pixel is in the region.
    int x0 = m_width, y0 = m_height, x1 = -1, y1 = -1;
    for (int y = 0; y < m_height; ++y) {
        const TelvaDrawing::Color32* row = region.data() + static_cast<std::size_t>(y) * m_width;
        for (int x = 0; x < m_width; ++x) {
            if (row[x].a == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    // Returning before Begin keeps a fill that found nothing out of the undo history.
    if (x1 < 0) return;
    const RectInt rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    m_history.Begin();
    m_history.Capture(rect, m_before);
    for (int y = rect.y; y < rect.yMax(); ++y) {
        for (int x = rect.x; x < rect.xMax(); ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * m_width + x;
            // The color lights the page, not the current picture, so filling a region again
            // replaces the earlier fill and any strokes there instead of growing brighter.
            if (region[at].a != 0) m_pixels[at] = GlowLight::FillColor(m_page[at], m_color);
        }
    }
    MarkDirty(rect);
    FinishAction(false);
}

void GlowCanvas::DrawSticker(Vector2 position) {
    if (!IsOpen() || !m_sticker.IsValid() || !Clean(position)) return;
    if (m_stroking) EndStroke();
    // On a 1024x768 canvas the side is 192, so a 256x128 sticker gets scale 0.75 and becomes
    // 192x96. The lower limit of 1 keeps a very thin sticker visible.
    const float side = std::max(8.0f, static_cast<float>(std::min(m_width, m_height)) / 4.0f);
    const float scale = side / static_cast<float>(std::max(m_sticker.width, m_sticker.height));
    const int w = std::max(1, static_cast<int>(std::lround(m_sticker.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(m_sticker.height * scale)));
    const int left = static_cast<int>(std::lround(position.x - static_cast<float>(w) / 2.0f));
    const int bottom = static_cast<int>(std::lround(position.y - static_cast<float>(h) / 2.0f));
    const RectInt rect = RectInt::Intersect({left, bottom, w, h}, {0, 0, m_width, m_height});
    if (rect.IsEmpty()) return;
    m_history.Begin();
    m_history.Capture(rect, m_before);
    for (int y = rect.y; y < rect.yMax(); ++y) {
        // Samples the nearest sticker pixel at the pixel's centre, measured from the unclipped
        // corner so that a sticker over the edge is cut, not shifted. The minimum matters when a
        // side was raised to 1: at scale 0.08 a sticker one pixel high would give row 6.
        const int sy = std::min(m_sticker.height - 1,
                                static_cast<int>((static_cast<float>(y - bottom) + 0.5f) / scale));
        for (int x = rect.x; x < rect.xMax(); ++x) {
            const int sx = std::min(m_sticker.width - 1,
                                    static_cast<int>((static_cast<float>(x - left) + 0.5f) / scale));
            const Pixel s = m_sticker.pixels[static_cast<std::size_t>(sy) * m_sticker.width + sx];
            Pixel& d = m_pixels[static_cast<std::size_t>(y) * m_width + x];
            auto over = [a = int{s.a}](int top, int under) {
                return static_cast<std::uint8_t>((top * a + under * (255 - a) + 127) / 255);
            };
            d = {over(s.r, d.r), over(s.g, d.g), over(s.b, d.b), 255};
        }
    }
    MarkDirty(rect);
    FinishAction(false);
}

void GlowCanvas::Clear() {
    if (!IsOpen()) return;
    if (m_stroking) EndStroke();
    const RectInt all{0, 0, m_width, m_height};
    m_history.Begin();
    m_history.Capture(all, m_before);
    m_pixels = m_page;
    MarkDirty(all);
    FinishAction(false);
}

void GlowCanvas::Undo() {
    if (!IsOpen()) return;
    // Closing the stroke commits it, which makes it the newest action and so the one taken back.
    if (m_stroking) EndStroke();
    const RectInt restored = m_history.Undo(m_pixels);
    if (restored.IsEmpty()) return;
    // The before-picture must follow the restored pixels, or the next stroke there would bring the
    // undone action back.
    for (int y = restored.y; y < restored.yMax(); ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * m_width + restored.x;
        std::copy_n(m_pixels.data() + at, restored.width, m_before.data() + at);
    }
    MarkDirty(restored);
}

// Keeps one bounding box, so two distant changes also include the unchanged pixels between them.
void GlowCanvas::MarkDirty(RectInt rect) { m_dirty = Union(m_dirty, rect); }

RectInt GlowCanvas::TakeDirty() {
    const RectInt dirty = m_dirty;
    m_dirty = {};
    return dirty;
}

}  // namespace colorwood::glow
