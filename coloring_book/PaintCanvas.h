#pragma once

#include <memory>
#include <optional>

#include "coloring_book/StampPainter.h"
#include "drawing_lib/FloodFill.h"
#include "drawing_lib/MaskPixels.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RectInt.h"

namespace engine::render {
class RenderTexture;
class Texture2D;
}  // namespace engine::render

namespace colorwood {

// The pictures and masks behind one opened coloring page, and the drawing of every change to
// the child's picture through the paint material: the line art (`CanvasRenderer`, read back
// once as `_MaskTex`), the picture (`DrawRenderer`), the region finder and the masks it gave
// (`_FinalTex` and `_MaskPixels` of the last region, `_TestTex` of the background). The canvas
// controller `DrawManager` owns one and adds the tools, touches, sounds and the scene.
//
// Masks are kept cheap: a touch inside the last region or in the background computes nothing,
// and a new region writes only the rows its box reaches into `_FinalTex`, clearing the rows
// the previous region used. A fill redraws only the region's box. Main thread only.
class PaintCanvas {
public:
    enum class MaskChoice {
        White,       // the page is not restricted to regions (the first page of a category)
        Last,        // inside the region found last time: _FinalTex again
        Background,  // inside the kept background region: _TestTex
        New,         // a new region was computed into _FinalTex
    };

    // Opens the page: lineArt (W x H, at least 2 x 2) becomes the line art and the blank
    // picture. false (logged, nothing kept) for a smaller or unreadable page.
    bool Open(const engine::render::Texture2D& lineArt, float tollerance, bool unrestricted);
    // Drops every texture and mask (ResetAllSettings).
    void Close();
    bool IsOpen() const { return m_drawRenderer != nullptr; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::shared_ptr<engine::render::RenderTexture>& CanvasRenderer() const { return m_canvasRenderer; }
    const std::shared_ptr<engine::render::RenderTexture>& DrawRenderer() const { return m_drawRenderer; }
    const std::shared_ptr<engine::render::Texture2D>& MaskTex() const { return m_maskTex; }
    const std::shared_ptr<engine::render::Texture2D>& FinalTex() const { return m_finalTex; }
    const std::shared_ptr<engine::render::Texture2D>& TestTex() const { return m_testTex; }
    // The paint material ("_blitMaterial"); its "_MaskTex" and "_OutlineTex" are set here.
    engine::render::Material& paintMaterial() { return m_paint; }

    // Chooses the region mask for a touch at pixel (x, y) (clamped onto the page) and sets it
    // as the paint material's "_MaskTex", with the line art as "_OutlineTex".
    MaskChoice ChooseMask(int x, int y);
    MaskChoice lastChoice() const { return m_choice; }
    // How many regions were computed since the page opened.
    int regionsComputed() const { return m_regionsComputed; }

    // Redraws the chosen region of the picture through the paint material (the fill;
    // "_PaintMode" 1).
    void Fill();
    // Draws one stamp quad of side `size` pixels centred at picture position (x, y)
    // ("_PaintMode" 0: round brush and pattern stamps, whatever tool came before).
    void Stamp(float x, float y, float size);
    // The picture becomes the plain line art again.
    void Clear();

private:
    // The box a fill in the current mask can change.
    engine::render::RectInt MaskBox() const;
    void WriteFinalTex(const TelvaDrawing::FloodFill::RegionBounds& box);
    // An opaque plain color over this page's own masks and line art, as a table of the
    // color times each line-art level.
    struct PlainPaint {
        std::uint8_t lut[3][256];
        float alpha = 1.0f;
        const engine::core::Color32* mask = nullptr;  // null: everywhere
    };
    // Sets plain up when the paint material holds such a color; false otherwise.
    bool PlainColor(PlainPaint& plain) const;
    // The fill of an opaque plain color, drawn as the material would draw it; false (nothing
    // drawn) for any other setting.
    bool FillPlainColor(engine::render::RectInt box);

    int m_width = 0;
    int m_height = 0;
    bool m_unrestricted = false;
    std::shared_ptr<engine::render::RenderTexture> m_canvasRenderer;
    std::shared_ptr<engine::render::RenderTexture> m_drawRenderer;
    std::shared_ptr<engine::render::Texture2D> m_maskTex;
    std::shared_ptr<engine::render::Texture2D> m_finalTex;
    std::shared_ptr<engine::render::Texture2D> m_testTex;
    TelvaDrawing::MaskPixels m_maskPixels;
    std::optional<TelvaDrawing::FloodFill> m_floodFill;
    TelvaDrawing::FloodFill::RegionBounds m_finalBox;       // rows of _FinalTex that may be set
    TelvaDrawing::FloodFill::RegionBounds m_backgroundBox;  // the box of _TestTex's region
    engine::render::Material m_paint;
    StampPainter m_stamps;
    std::uint64_t m_stampModeVersion = 0;  // the material's version when it was last seen in stamp mode
    MaskChoice m_choice = MaskChoice::White;
    int m_regionsComputed = 0;
};

}  // namespace colorwood
