/*
 * Turns a string and its settings into textured glyph quads. The setters store a value and mark
 * the graphic dirty only when it differs from the old one. Drawing, link lookup and the triangle
 * stream all go through LayOut, which keeps m_layout until its recorded inputs stop matching,
 * while preferred sizes are measured in m_measure so that asking for them leaves the drawn layout
 * alone. Update and LateUpdate work as a pair: the first rasterizes glyphs, the second rebuilds
 * texts whose atlas changed afterwards.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {

// Sets field to value; true when that changed it.
template <typename T>
bool Assign(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

Text::Text() { m_settings.color = core::Color::White(); }

Text::~Text() = default;

// The string and its settings affect both the mesh and the preferred size, so both are marked.
void Text::Changed() {
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    Changed();
}

// Can still be null, when no font is set and the default one failed to load; callers here check
// for that.
std::shared_ptr<Font> Text::font() const { return m_font ? m_font : Font::Default(); }

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == m_font) return;
    m_font = std::move(font);
    Changed();
    // mainTexture comes from the font's atlas, so another font also means another texture to draw
    // with.
    SetMaterialDirty();
}

void Text::SetFontSize(int value) {
    if (Assign(m_settings.fontSize, value)) Changed();
}

void Text::SetFontStyle(FontStyle value) {
    if (Assign(m_settings.fontStyle, value)) Changed();
}

void Text::SetLineSpacing(float value) {
    if (Assign(m_settings.lineSpacing, value)) Changed();
}

void Text::SetSupportRichText(bool value) {
    if (Assign(m_settings.richText, value)) Changed();
}

void Text::SetAlignment(TextAnchor value) {
    if (Assign(m_settings.alignment, value)) Changed();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
    if (Assign(m_settings.horizontalOverflow, value)) Changed();
}

void Text::SetVerticalOverflow(VerticalWrapMode value) {
    if (Assign(m_settings.verticalOverflow, value)) Changed();
}

void Text::SetResizeTextForBestFit(bool value) {
    if (Assign(m_settings.resizeTextForBestFit, value)) Changed();
}

void Text::SetResizeTextMinSize(int value) {
    if (Assign(m_settings.resizeTextMinSize, value)) Changed();
}

void Text::SetResizeTextMaxSize(int value) {
    if (Assign(m_settings.resizeTextMaxSize, value)) Changed();
}

std::shared_ptr<render::Texture2D> Text::mainTexture() const {
    const std::shared_ptr<Font> f = font();
    return f ? f->texture() : nullptr;
}

float Text::pixelsPerUnit() const {
    const Canvas* c = canvas();
    const float scale = c ? c->scaleFactor() : 1.0f;
    // A canvas scale of zero or less counts as 1, so the settings always carry a positive factor.
    return scale > 0.0f ? scale : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(core::Vector2 extents) const {
    // Extents, pivot, color and scale are read afresh on each call, so changes to them reach
    // LayOut's comparison without passing through a setter of this class.
    TextGenerationSettings s = m_settings;
    s.color = color();
    s.generationExtents = extents;
    const RectTransform* rt = rectTransform();
    s.pivot = rt ? rt->pivot() : core::Vector2{0.5f, 0.5f};
    s.scaleFactor = pixelsPerUnit();
    return s;
}

void Text::LayOut() {
    const core::Rect rect = GetPixelAdjustedRect();
    const TextGenerationSettings settings = GetGenerationSettings({rect.width, rect.height});
    const std::shared_ptr<Font> f = font();
    // The atlas generation is part of the test because quads hold texture coordinates: a layout
    // made at generation 3 is redone once the font reports 4, even if the string is the same.
    // Without a font there is no generation to compare.
    if (m_laidOut && f.get() == m_layoutFont && settings == m_layoutSettings &&
        m_text == m_layoutText && (!f || f->atlasGeneration() == m_layout.atlasGeneration())) {
        return;
    }
    m_layout.SetSource(f.get());
    m_layout.Populate(m_text, settings);
    m_laidOut = true;
    // Kept for comparing identity only; it is not dereferenced and does not keep the font alive.
    m_layoutFont = f.get();
    m_layoutSettings = settings;
    m_layoutText = m_text;
}

const TextLayout& Text::cachedTextGenerator() {
    LayOut();
    return m_layout;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    LayOut();
    // The layout's coordinates are around the pivot, like the rectangle's.
    for (const TextQuad& q : m_layout.quads()) {
        UIVertex quad[4];
        for (int k = 0; k < 4; ++k) {
            quad[k].position = {q.position[k].x, q.position[k].y, 0.0f};
            quad[k].color = q.color;
            quad[k].uv0 = q.uv[k];
        }
        vh.AddUIVertexQuad(std::span<const UIVertex, 4>(quad, 4));
    }
}

void Text::PopulateTriangleStream(std::vector<UIVertex>& stream) {
    LayOut();
    stream.clear();
    const std::vector<TextQuad>& quads = m_layout.quads();
    // Corners of the triangles (0, 1, 2) and (2, 3, 0), the same split AddUIVertexQuad makes.
    static constexpr int kOrder[6] = {0, 1, 2, 2, 3, 0};
    // Stops at the glyph count, not at quads.size(), to leave out underlines; this relies on glyph
    // quads coming first in the list. Three glyphs give 18 vertices.
    for (int g = 0; g < m_layout.glyphQuadCount(); ++g) {
        for (int corner : kOrder) {
            UIVertex v;
            v.position = {quads[g].position[corner].x, quads[g].position[corner].y, 0.0f};
            v.color = quads[g].color;
            v.uv0 = quads[g].uv[corner];
            stream.push_back(v);
        }
    }
}

void Text::Update() {
    Graphic::Update();
    // Rasterizing the glyphs of every changed text before any is drawn lets a growing atlas
    // settle before LateUpdate, where texts laid out against the old atlas catch up.
    if (verticesDirty()) Rebuild();
}

void Text::LateUpdate() {
    const std::shared_ptr<Font> f = font();
    // A text that was never laid out holds no old coordinates, so it is passed over. Only vertices
    // are marked, since a new atlas generation does not change the text's size.
    if (f && m_laidOut && f->atlasGeneration() != m_layout.atlasGeneration()) {
        SetVerticesDirty();
        Rebuild();
    }
}

int Text::FindIntersectingLink(core::Vector2 screenPoint, const render::Camera* camera) {
    LayOut();
    if (m_layout.links().empty()) return -1;
    core::Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint,
                                                                  camera, local)) {
        return -1;
    }
    return m_layout.FindLinkAt(local);
}

std::string Text::GetLinkId(int index) {
    // Lays out first, so the index refers to the links of the current string; an index kept from
    // before a text change may name another link.
    const std::vector<TextLinkInfo>& links = cachedTextGenerator().links();
    if (index < 0 || index >= static_cast<int>(links.size())) return "";
    return links[index].id;
}

float Text::preferredWidth() const {
    const std::shared_ptr<Font> f = font();
    if (!f) return 0.0f;
    m_measure.SetSource(f.get());
    const core::Rect rect = GetPixelAdjustedRect();
    return m_measure.GetPreferredWidth(m_text, GetGenerationSettings({rect.width, rect.height}));
}

float Text::preferredHeight() const {
    const std::shared_ptr<Font> f = font();
    if (!f) return 0.0f;
    m_measure.SetSource(f.get());
    // The height depends on the rectangle's current width through wrapping, so a caller that also
    // sets the width must do that first.
    const core::Rect rect = GetPixelAdjustedRect();
    return m_measure.GetPreferredHeight(m_text, GetGenerationSettings({rect.width, rect.height}));
}

}  // namespace engine::ui
