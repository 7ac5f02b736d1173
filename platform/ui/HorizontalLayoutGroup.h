#pragma once

#include "platform/ui/LayoutGroup.h"

namespace engine::ui {

// Places children side by side from left to right, spacing apart, inside the padding. With
// childControlWidth / childControlHeight it sets the children's sizes from their layout sizes
// (minimum, preferred, flexible); otherwise it keeps them. childForceExpandWidth spreads spare
// width over the children (each counts as flexible 1); childForceExpandHeight makes them as tall
// as the padded area. Without flexible children the row is placed by childAlignment.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return m_spacing; }
    void SetSpacing(float spacing);
    bool childControlWidth() const { return m_controlWidth; }
    void SetChildControlWidth(bool control);
    bool childControlHeight() const { return m_controlHeight; }
    void SetChildControlHeight(bool control);
    bool childForceExpandWidth() const { return m_expandWidth; }
    void SetChildForceExpandWidth(bool expand);
    bool childForceExpandHeight() const { return m_expandHeight; }
    void SetChildForceExpandHeight(bool expand);

protected:
    void CalcAlongAxis(int axis) override;
    void SetChildrenAlongAxis(int axis) override;

private:
    struct Sizes {
        float min;
        float preferred;
        float flexible;
    };
    Sizes ChildSizes(const RectTransform* child, int axis) const;

    float m_spacing = 0.0f;
    bool m_controlWidth = true;
    bool m_controlHeight = true;
    bool m_expandWidth = true;
    bool m_expandHeight = true;
};

}  // namespace engine::ui
