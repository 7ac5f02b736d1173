#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/VertexHelper.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextLayout.h"

namespace engine::ui {

// A text on a canvas: labels, prices, scores, the coin counter and the link text of the info
// panels. It lays its string out in its rectangle (size or best fit between a minimum and a
// maximum, alignment, line spacing, wrap or overflow) with the markup of RichText, and draws the
// glyphs from its font's atlas, tinted by color or by <color> tags. The layout and the mesh are
// made again only after something they depend on changed. Sizes are canvas units; glyphs are
// rasterized at the canvas's screen pixels. The object should have a RectTransform.
class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return m_text; }
    void SetText(std::string text);

    // The font drawn with: the one set, else Font::Default().
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> font);

    int fontSize() const { return m_settings.fontSize; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return m_settings.fontStyle; }
    void SetFontStyle(FontStyle style);
    // Multiplies the distance between baselines; 1 is the font's own.
    float lineSpacing() const { return m_settings.lineSpacing; }
    void SetLineSpacing(float spacing);
    bool supportRichText() const { return m_settings.richText; }
    void SetSupportRichText(bool richText);
    TextAnchor alignment() const { return m_settings.alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode horizontalOverflow() const { return m_settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return m_settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool resizeTextForBestFit() const { return m_settings.resizeTextForBestFit; }
    void SetResizeTextForBestFit(bool bestFit);
    int resizeTextMinSize() const { return m_settings.resizeTextMinSize; }
    void SetResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return m_settings.resizeTextMaxSize; }
    void SetResizeTextMaxSize(int size);

    // The font's atlas.
    std::shared_ptr<render::Texture2D> mainTexture() const override;

    // Screen pixels per canvas unit, from the canvas (1 without one).
    float pixelsPerUnit() const;
    // The settings a layout in a rectangle of the given size uses.
    TextGenerationSettings GetGenerationSettings(core::Vector2 extents) const;

    // The layout for the current rectangle and settings (laid out again if they changed).
    const TextLayout& cachedTextGenerator();
    // The size laid out with: the best-fit result, or fontSize.
    int fontSizeUsedForBestFit() { return cachedTextGenerator().fontSizeUsedForBestFit(); }

    // The index of the link under a screen point, seen through camera (null for a screen
    // overlay canvas), or -1. GetLinkId gives its id ("" for an index out of range).
    int FindIntersectingLink(core::Vector2 screenPoint, const render::Camera* camera);
    std::string GetLinkId(int index);
    int linkCount() { return static_cast<int>(cachedTextGenerator().links().size()); }

    // The glyphs as a triangle stream: six vertices per glyph quad (top-left, top-right,
    // bottom-right, bottom-right, bottom-left, top-left) in character order, without
    // underlines. Graphics that rearrange a text's glyphs (the by-number digits) start here.
    void PopulateTriangleStream(std::vector<UIVertex>& stream);

    // Width without wrapping and height wrapped to the current width, at fontSize.
    float preferredWidth() const override;
    float preferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void Update() override;
    void LateUpdate() override;

private:
    // Lays out again if the string, the settings, the rectangle or the atlas changed.
    void LayOut();
    void Changed();

    std::string m_text;
    std::shared_ptr<Font> m_font;
    TextGenerationSettings m_settings;
    TextLayout m_layout;
    // What m_layout was made from.
    bool m_laidOut = false;
    std::string m_layoutText;
    TextGenerationSettings m_layoutSettings;
    const Font* m_layoutFont = nullptr;
    // For the preferred sizes, asked through const methods.
    mutable TextLayout m_measure;
};

}  // namespace engine::ui
