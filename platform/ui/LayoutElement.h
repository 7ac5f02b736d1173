#pragma once

#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

class RectTransform;

// Overrides the sizes a layout group reads for its object (values < 0 are unset), or takes the
// object out of its parent's layout with ignoreLayout. Changes mark the parent layout dirty.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;

    bool ignoreLayout() const override { return m_ignoreLayout; }
    void SetIgnoreLayout(bool ignore);
    float minWidth() const override { return m_minWidth; }
    float preferredWidth() const override { return m_preferredWidth; }
    float flexibleWidth() const override { return m_flexibleWidth; }
    float minHeight() const override { return m_minHeight; }
    float preferredHeight() const override { return m_preferredHeight; }
    float flexibleHeight() const override { return m_flexibleHeight; }
    int layoutPriority() const override { return m_layoutPriority; }
    void SetMinWidth(float value);
    void SetPreferredWidth(float value);
    void SetFlexibleWidth(float value);
    void SetMinHeight(float value);
    void SetPreferredHeight(float value);
    void SetFlexibleHeight(float value);
    void SetLayoutPriority(int value);

protected:
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    void MarkDirty();

    bool m_ignoreLayout = false;
    float m_minWidth = -1.0f;
    float m_preferredWidth = -1.0f;
    float m_flexibleWidth = -1.0f;
    float m_minHeight = -1.0f;
    float m_preferredHeight = -1.0f;
    float m_flexibleHeight = -1.0f;
    int m_layoutPriority = 1;
};

// Reads the combined layout sizes of an object: axis 0 horizontal, 1 vertical.
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    // At least the minimum size.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // True when an enabled ILayoutIgnorer on the object asks to be left out.
    static bool IsIgnored(const RectTransform* rect);
};

}  // namespace engine::ui
