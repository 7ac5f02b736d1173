/*
 * Holds the pixels of one opened page and turns touches into changed pixels. Open builds the
 * textures, the region finder and the paint material; ChooseMask then decides which region may
 * change, and Fill and Stamp paint within that decision until the next one. The choice, its box
 * and the material's _MaskTex describe the same region and have to move together. Line art stays
 * unchanged while the page is open, so masks remain valid across fills, stamps and Clear.
 */
#include "coloring_book/PaintCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "coloring_book/PaintShader.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::Color;
using engine::core::Color32;
using engine::render::RectInt;
using engine::render::RenderTexture;
using engine::render::Texture2D;
using Box = TelvaDrawing::FloodFill::RegionBounds;

// Open reinterprets texture pixels as the flood fill's type, and masks are copied between the two
// with memcpy. This checks only the size, so the channel order has to be kept equal by hand.
static_assert(sizeof(Color32) == sizeof(TelvaDrawing::Color32), "the two pixel types share a layout");

namespace {
constexpr Color32 kRegion{255, 255, 255, 255};
}

// Closes the old page before testing the new one, so a refusal leaves the canvas closed. The 2 x 2
// minimum matters to ChooseMask, which reads pixel (1, 1): in a 2 x 2 page that is index 1 + 2 =
// 3, the last of four.
bool PaintCanvas::Open(const Texture2D& lineArt, float tollerance, bool unrestricted) {
    Close();
    if (lineArt.width() < 2 || lineArt.height() < 2 || !lineArt.isReadable()) {
        engine::core::Log::Error("Coloring: the page '" + lineArt.name + "' is " + std::to_string(lineArt.width()) +
                                 "x" + std::to_string(lineArt.height()) +
                                 " pixels, too small to color (at least 2x2)");
        return false;
    }
    m_width = lineArt.width();
    m_height = lineArt.height();
    m_unrestricted = unrestricted;
    m_canvasRenderer = std::make_shared<RenderTexture>(m_width, m_height);
    m_canvasRenderer->name = "CanvasRenderer";
    m_canvasRenderer->ColorBuffer().SetPixels32(lineArt.Pixels());
    m_drawRenderer = std::make_shared<RenderTexture>(m_width, m_height);
    m_drawRenderer->name = "DrawRenderer";
    // The line art read back once: the source of region finding and the blank picture.
    m_maskTex = std::make_shared<Texture2D>(m_width, m_height);
    m_maskTex->name = "_MaskTex";
    m_maskTex->ReadPixels(*m_canvasRenderer, {0, 0, m_width, m_height}, 0, 0);
    m_maskTex->Apply();
    m_finalTex = std::make_shared<Texture2D>(m_width, m_height);
    m_finalTex->name = "_FinalTex";
    const auto pixels = m_maskTex->Pixels();
    m_floodFill.emplace(std::span<const TelvaDrawing::Color32>(
                            reinterpret_cast<const TelvaDrawing::Color32*>(pixels.data()), pixels.size()),
                        TelvaDrawing::Vector2Int{m_width, m_height}, tollerance, TelvaDrawing::Color{1, 1, 1, 1});
    m_paint = engine::render::Material(PaintShader::Get());
    m_paint.name = "_blitMaterial";
    m_paint.SetTexture("_OutlineTex", *m_canvasRenderer);
    // Matches the White choice left by Close, so painting before the first ChooseMask covers the
    // whole page.
    m_paint.SetTexture("_MaskTex", Texture2D::WhiteTexture());
    m_paint.SetVector("_Size", {static_cast<float>(m_width), static_cast<float>(m_height), 0, 0});
    // Comes last because Clear needs both the picture buffer, which IsOpen tests, and the pixels
    // read back into m_maskTex.
    Clear();
    return true;
}

void PaintCanvas::Close() {
    m_canvasRenderer.reset();
    m_drawRenderer.reset();
    m_maskTex.reset();
    m_finalTex.reset();
    m_testTex.reset();
    m_maskPixels = {};
    m_floodFill.reset();
    m_finalBox = {};
    m_backgroundBox = {};
    m_paint = engine::render::Material(PaintShader::Get());
    m_choice = MaskChoice::White;
    m_regionsComputed = 0;
    m_width = m_height = 0;
    m_stamps = StampPainter();
    m_stampModeVersion = 0;
}

void PaintCanvas::Clear() {
    if (!IsOpen()) return;
    m_drawRenderer->ColorBuffer().SetPixels32(m_maskTex->Pixels());
}

// Makes _FinalTex hold the last region alone. Box bounds are inclusive, hence the + 1: minX 10 to
// maxX 19 is 10 pixels per row. Clearing has to come before copying, since the old and new boxes
// can overlap.
void PaintCanvas::WriteFinalTex(const Box& box) {
    auto out = m_finalTex->Pixels();
    const std::size_t w = static_cast<std::size_t>(m_width);
    // Clear what the previous region set, then copy the new region's rows: the mask's other
    // rows are untouched zero pages and are never read.
    if (!m_finalBox.IsEmpty()) {
        for (int y = m_finalBox.minY; y <= m_finalBox.maxY; ++y) {
            std::memset(static_cast<void*>(out.data() + static_cast<std::size_t>(y) * w + static_cast<std::size_t>(m_finalBox.minX)), 0,
                        static_cast<std::size_t>(m_finalBox.maxX - m_finalBox.minX + 1) * sizeof(Color32));
        }
    }
    if (!box.IsEmpty()) {
        for (int y = box.minY; y <= box.maxY; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(box.minX);
            std::memcpy(static_cast<void*>(out.data() + at), m_maskPixels.data() + at,
                        static_cast<std::size_t>(box.maxX - box.minX + 1) * sizeof(Color32));
        }
    }
    // Stored only after the old box was cleared; the next call relies on it to find the pixels to
    // erase.
    m_finalBox = box;
    m_finalTex->Apply();
}

// Tries the choices that need no flood fill first. Taking the background leaves _FinalTex, its
// pixels and its box alone, so a later touch back in the last region still gives Last.
PaintCanvas::MaskChoice PaintCanvas::ChooseMask(int x, int y) {
    if (!IsOpen()) return m_choice;
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const std::size_t at = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
    // Generic because the mask and the texture use different pixel types. Only opaque white counts
    // as inside, so a touch on a partly covered pixel does not reuse that mask.
    auto isRegion = [](const auto& pixel) { return pixel.r == 255 && pixel.g == 255 && pixel.b == 255 && pixel.a == 255; };
    if (m_unrestricted) {
        m_choice = MaskChoice::White;
        m_paint.SetTexture("_MaskTex", Texture2D::WhiteTexture());
    } else if (!m_maskPixels.empty() && isRegion(m_maskPixels[at])) {
        m_choice = MaskChoice::Last;
        m_paint.SetTexture("_MaskTex", m_finalTex);
    } else if (m_testTex && isRegion(m_testTex->Pixels()[at])) {
        m_choice = MaskChoice::Background;
        m_paint.SetTexture("_MaskTex", m_testTex);
    } else {
        m_maskPixels = m_floodFill->FillMask({static_cast<float>(x), static_cast<float>(y)});
        ++m_regionsComputed;
        const Box box = m_floodFill->LastRegionBounds();
        WriteFinalTex(box);
        // The region holding pixel (1, 1) is the background: kept once found, so touches
        // anywhere in it never compute it again.
        const std::size_t corner = 1 + static_cast<std::size_t>(m_width);
        if (!m_testTex && isRegion(m_maskPixels[corner])) {
            // Needs its own copy, because the next new region overwrites both m_maskPixels and
            // _FinalTex.
            m_testTex = std::make_shared<Texture2D>(m_width, m_height);
            m_testTex->name = "_TestTex";
            std::memcpy(static_cast<void*>(m_testTex->Pixels().data()), m_maskPixels.data(), m_maskPixels.size() * sizeof(Color32));
            m_testTex->Apply();
            m_backgroundBox = box;
        }
        // The background's first touch also ends here and paints through _FinalTex. A second touch
        // in it gives Last; Background is chosen once another region has taken over _FinalTex.
        m_choice = MaskChoice::New;
        m_paint.SetTexture("_MaskTex", m_finalTex);
    }
    m_paint.SetTexture("_OutlineTex", *m_canvasRenderer);
    return m_choice;
}

// Turns inclusive bounds into a position and size: minX 10, maxX 19 becomes x 10, width 10. An
// empty region gives a zero rectangle, on which Fill and Stamp return without drawing.
RectInt PaintCanvas::MaskBox() const {
    const RectInt whole{0, 0, m_width, m_height};
    auto toRect = [](const Box& b) { return RectInt{b.minX, b.minY, b.maxX - b.minX + 1, b.maxY - b.minY + 1}; };
    switch (m_choice) {
    case MaskChoice::Last:
    case MaskChoice::New:
        return m_finalBox.IsEmpty() ? RectInt{0, 0, 0, 0} : toRect(m_finalBox);
    case MaskChoice::Background:
        return toRect(m_backgroundBox);
    default:
        return whole;
    }
}

void PaintCanvas::Fill() {
    if (!IsOpen()) return;
    const RectInt box = MaskBox();
    if (box.IsEmpty()) return;
    // Also changes the material's version if it was in stamp mode, which is how the next Stamp
    // knows to look at the mode again.
    m_paint.SetInt("_PaintMode", PaintShader::Fill);
    if (FillPlainColor(box)) return;
    // The quad spans the whole page, and box limits which pixels are drawn.
    const auto quad = engine::render::Mesh::Quad({0, 0, static_cast<float>(m_width), static_cast<float>(m_height)});
    engine::render::Graphics::DrawMeshNow(quad, engine::core::Matrix4x4::Identity(), m_paint, *m_drawRenderer, box);
}

// Accepts only settings the table can reproduce; anything else goes through the material. Textures
// are compared by identity, so another mask or outline is refused even with equal pixels.
bool PaintCanvas::PlainColor(PlainPaint& plain) const {
    using engine::render::Rasterizer;
    if (m_paint.shader() != PaintShader::Get() || m_paint.GetInt("_PlayMode") != PaintShader::Colors ||
        !(m_paint.blend == engine::render::BlendState::AlphaBlend()))
        return false;
    const Color color = m_paint.GetColor("_Color");
    const engine::core::Vector4 size = m_paint.GetVector("_Size");
    const engine::core::Vector4 offset = m_paint.GetVector("_Offset");
    // Written as a negated comparison so that a NaN alpha is refused too.
    if (!(color.a >= 1.0f) || static_cast<int>(size.x) != m_width || static_cast<int>(size.y) != m_height ||
        static_cast<int>(offset.x) != 0 || static_cast<int>(offset.y) != 0)
        return false;
    const std::shared_ptr<Texture2D> maskTexture = m_paint.GetTexture("_MaskTex");
    const bool everywhere = maskTexture == Texture2D::WhiteTexture();
    if (!everywhere && maskTexture != m_finalTex && maskTexture != m_testTex) return false;
    if (m_paint.GetTexture("_OutlineTex") != m_canvasRenderer->ColorTexture()) return false;
    const float channel[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) plain.lut[c][v] = Rasterizer::ToByte(channel[c] * (static_cast<float>(v) / 255.0f));
    plain.alpha = color.a;
    // A borrowed pointer: the canvas's own texture member keeps the pixels alive while the fill
    // runs.
    plain.mask = everywhere ? nullptr : maskTexture->Pixels().data();
    return true;
}

bool PaintCanvas::FillPlainColor(RectInt box) {
    // Most fills are an opaque plain color over a region mask. Every region pixel then becomes
    // the color times the line art, exactly as the paint material draws it (same arithmetic,
    // same rounding, same blend), computed here by table instead of fragment by fragment.
    using engine::render::Rasterizer;
    PlainPaint plain;
    if (!PlainColor(plain)) return false;
    const auto& lut = plain.lut;
    const Color color{0, 0, 0, plain.alpha};
    const Color32* mask = plain.mask;
    const Color32* line = m_canvasRenderer->ColorBuffer().Pixels().data();
    Color32* out = m_drawRenderer->ColorBuffer().Pixels().data();
    const std::size_t w = static_cast<std::size_t>(m_width);
    for (int y = box.y; y < box.yMax(); ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * w;
        for (std::size_t i = row + static_cast<std::size_t>(box.x); i < row + static_cast<std::size_t>(box.xMax()); ++i) {
            // The smaller of red and alpha, so a pixel that is transparent or black in the mask
            // stays untouched.
            const std::uint8_t coverage = mask ? std::min(mask[i].r, mask[i].a) : 255;
            if (coverage == 0) continue;
            // Multiplies the original line art, not the current picture, so filling a region again
            // replaces its color instead of darkening it.
            const Color32 paint{lut[0][line[i].r], lut[1][line[i].g], lut[2][line[i].b], 255};
            if (coverage == 255) {
                out[i] = paint;  // an opaque source over anything is the source itself
            } else {
                // Partial coverage becomes alpha: with an opaque color, coverage 51 gives 51 / 255
                // = 0.2, blended over what the picture already holds.
                const Color32 partial{paint.r, paint.g, paint.b,
                                      Rasterizer::ToByte(std::clamp(color.a * (static_cast<float>(coverage) / 255.0f), 0.0f, 1.0f))};
                out[i] = Rasterizer::Blend(partial, out[i], m_paint.blend);
            }
        }
    }
    // The loop wrote through a raw pointer, so the buffer has to be told that its pixels changed.
    m_drawRenderer->ColorBuffer().MarkChanged();
    return true;
}

void PaintCanvas::Stamp(float x, float y, float size) {
    // The negated test rejects zero, negative and NaN sizes alike.
    if (!IsOpen() || !(size > 0.0f)) return;
    const RectInt box = MaskBox();
    if (box.IsEmpty()) return;
    const float half = size * 0.5f;
    // Set only when it differs: any change of the material makes the stamp path read its
    // settings again. Looked up only when the material has changed since the last stamp.
    if (m_paint.version() != m_stampModeVersion) {
        if (m_paint.GetInt("_PaintMode") != PaintShader::Stamp) m_paint.SetInt("_PaintMode", PaintShader::Stamp);
        // Read after the possible SetInt, so that this function's own change does not trigger
        // another lookup on the next stamp.
        m_stampModeVersion = m_paint.version();
    }
    // A false result falls back to drawing the quad through the material. There, x 100 with size
    // 40 spans 80 to 120, still limited to the mask's box.
    if (m_stamps.Stamp(m_paint, m_drawRenderer->ColorBuffer(), x, y, size, box)) return;
    const auto quad = engine::render::Mesh::Quad({x - half, y - half, size, size});
    engine::render::Graphics::DrawMeshNow(quad, engine::core::Matrix4x4::Identity(), m_paint, *m_drawRenderer, box);
}

}  // namespace colorwood
