#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace colorwood {

// The visible window of the page grid: cells of the scroll view's content that lie more than
// kMargin canvas units beyond the viewport get their picture switched off (SetImage::OnScroll),
// and on again when they come back. [topItemIndex, bottomItemIndex] are the children on.
class MyScroll : public engine::core::Component {
public:
    static constexpr float kMargin = 1000.0f;

    int topItemIndex = 0;
    int bottomItemIndex = 0;
    engine::core::Ref<engine::ui::ScrollRect> scroll;

    // Bound to the scroll view's value change.
    void OnListScrolled(engine::core::Vector2 position);
    // Rebuilds the content's layout at once and turns on the cells from topItemIndex down.
    void Reset();
    void UpdateList(bool reset);
    // Whether the content's child index lies within kMargin of the viewport.
    bool IsVisible(int index) const;

protected:
    void Start() override;

private:
    int FillList(int start, int step);
    void RecycleList();
    void Show(int index, bool visible);
    engine::ui::RectTransform* Content() const;
    int Count() const;

    // The content the indexes refer to; a new content (another category) starts afresh.
    engine::core::Ref<engine::ui::RectTransform> m_indexed;
};

}  // namespace colorwood
