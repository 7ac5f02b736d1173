#pragma once

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"

namespace engine::ui {

class Sprite;

// A picture in a rectangle: a sprite (or a whole texture) tinted by color. Simple images stretch
// the picture over the rectangle (or, with preserveAspect, fit it inside keeping its proportions,
// placed by the pivot). Filled images show a part of it: fillAmount 0..1 of the width
// (Horizontal), the height (Vertical) or of a sweep around a corner (Radial90), an edge's middle
// (Radial180) or the centre (Radial360), from fillOrigin and clockwise or not. Without a picture
// the image is a plain block of color.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // fillOrigin values per method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum Origin180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
    enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

    Image() = default;

    const std::shared_ptr<Sprite>& sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Shows the whole texture (the sprite is replaced by one of the whole texture; null clears).
    void SetTexture(std::shared_ptr<render::Texture2D> texture);

    Type type() const { return m_type; }
    void SetType(Type type);
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    float fillAmount() const { return m_fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    int fillOrigin() const { return m_fillOrigin; }
    // 0..1 for Horizontal and Vertical, 0..3 for the radial methods; others are clamped.
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise);
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);

    std::shared_ptr<render::Texture2D> mainTexture() const override;

    // Makes the rectangle the sprite's size in canvas units (anchors joined).
    void SetNativeSize();

    // The sprite's size in canvas units (0 without a sprite).
    float preferredWidth() const override;
    float preferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    // The rectangle the picture is drawn into, after preserveAspect.
    core::Rect DrawingRect() const;

    std::shared_ptr<Sprite> m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
};

}  // namespace engine::ui
