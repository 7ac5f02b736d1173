#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "color_by_number/ShapesData.h"
#include "platform/ui/Text.h"

namespace colorwood::bynumber {

// The numbers printed on the board's empty shapes: colorIndex + 1 on every shape with a
// number that is not colored yet, centred on the shape's number point. The text's own string
// is the digit strip "0123456789"; each number copies the strip's glyph quads (their color
// and texture coordinates), scaled and placed on the shape.
//
// A number is sized to fit its shape as seen on screen: its box is at most the shape's
// numberSize (picture pixels mapped onto the rectangle) and at most the text's best-fit
// maximum size in screen pixels; where that box would be smaller than the best-fit minimum
// size, or than 10 x MinSizeToShow, the number is hidden rather than squeezed. As the board
// zooms, numbers of small shapes appear and large numbers stop growing.
class ColorNumbersText : public engine::ui::Text {
public:
    // Extra space between digits, glyph units.
    float LetterSpacing = 0.0f;
    // A number is drawn only when its screen size is at least 10 x MinSizeToShow.
    float MinSizeToShow = 0.0f;

    ColorNumbersText();

    // The level numbered; null or empty draws nothing. Shared with the board, which owns it.
    void SetLevel(std::shared_ptr<const ShapesData> level);

    // Screen pixels per unit of this graphic's rectangle; 0 (the default) reads it from the
    // transform each frame, so a zoomed board redraws its numbers at the new size.
    void SetViewScale(float pixelsPerUnit);
    // The scale the numbers were last laid out for.
    float viewScale() const { return m_builtScale; }

    // Hides the number of one shape that was just colored, without rebuilding the others.
    void HideNumber(int shapeIndex);

    // The decimal digits of n, least significant first: 0 gives {0}, a negative n nothing.
    static std::vector<int> GetDigits(std::int64_t n);

    // Appends the quads of shape's number (colorIndex + 1) to out, if it is drawn; glyphVerts
    // is the digit strip's triangle stream (six vertices a digit).
    void AddNumber(const Shape& shape, const std::vector<engine::ui::UIVertex>& glyphVerts,
                   std::vector<engine::ui::UIVertex>& out) const;
    void AddVerticies(const Shape& shape, const std::vector<int>& digits,
                      const std::vector<engine::ui::UIVertex>& glyphVerts,
                      std::vector<engine::ui::UIVertex>& out) const;

    // The drawn size (longer side with its margins) of shape's number in rectangle units, or
    // 0 when it is hidden.
    float NumberSizeFor(const Shape& shape) const;

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;
    void Update() override;

private:
    float CurrentViewScale() const;

    std::shared_ptr<const ShapesData> m_level;
    float m_viewScale = 0.0f;
    float m_builtScale = 1.0f;
    // Vertex range of each shape's number in the built mesh (count 0: none drawn).
    std::vector<int> m_first;
    std::vector<int> m_count;
    const ShapesData* m_builtFor = nullptr;
};

}  // namespace colorwood::bynumber
