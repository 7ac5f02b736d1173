#include "platform/ui/AspectRatioFitter.h"

#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine::ui {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    m_mode = mode;
    RunLayout(true);
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) return;
    m_ratio = ratio;
    RunLayout(true);
}

void AspectRatioFitter::RunLayout(bool) {
    // Cheap and idempotent (the setters ignore equal values), so it runs at every walk: the
    // parent's size may have changed without telling anyone.
    m_layoutDirty = false;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (rt == nullptr || !enabled()) return;
    using Axis = RectTransform::Axis;
    switch (m_mode) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight:
            rt->SetSizeWithCurrentAnchors(Axis::Vertical, rt->rect().width / m_ratio);
            return;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(Axis::Horizontal, rt->rect().height * m_ratio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const RectTransform* parent = rt->parentRectTransform();
            const core::Vector2 parentSize =
                parent ? core::Vector2{parent->rect().width, parent->rect().height} : core::Vector2{};
            // The parent is wider than the ratio when its height times the ratio falls short of
            // its width: fitting then follows the height, enveloping the width.
            const bool parentWider = parentSize.y * m_ratio < parentSize.x;
            const bool followWidth = parentWider != (m_mode == AspectMode::FitInParent);
            core::Vector2 delta{};
            if (followWidth) {
                delta.y = parentSize.x / m_ratio - parentSize.y;
            } else {
                delta.x = parentSize.y * m_ratio - parentSize.x;
            }
            rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            rt->SetAnchoredPosition({});
            rt->SetSizeDelta(delta);
            return;
        }
    }
}

}  // namespace engine::ui
