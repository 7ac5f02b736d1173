#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::RunLayout(bool) {
    // Runs at every walk: the sizes it reads come from children that do not report changes.
    m_layoutDirty = false;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (rt == nullptr) return;
    auto fit = [rt](FitMode mode, int axis) {
        if (mode == FitMode::Unconstrained) return;
        const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                    : LayoutUtility::GetPreferredSize(rt, axis);
        rt->SetSizeWithCurrentAnchors(
            axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    };
    fit(horizontalFit, 0);
    fit(verticalFit, 1);
}

}  // namespace engine::ui
