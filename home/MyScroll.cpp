/*
 * Keeps one run of the scroll content's children switched on and switches off those that leave it,
 * so the work of a scroll event follows the size of that window and not of the grid. Start and
 * Reset lay out the content and fill the window downward from topItemIndex; a scroll over the same
 * content then trims both ends and grows them again. Visibility is read from the children's
 * positions, so the layout must be up to date before the indexes are worked out.
 */
#include "home/MyScroll.h"

#include "home/SetImage.h"
#include "platform/core/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace colorwood {

using engine::ui::RectTransform;

void MyScroll::Start() {
    if (!scroll) scroll = engine::core::Ref<engine::ui::ScrollRect>(
                     gameObject()->GetComponent<engine::ui::ScrollRect>());
    topItemIndex = 0;
    Reset();
}

RectTransform* MyScroll::Content() const { return scroll ? scroll->content() : nullptr; }

int MyScroll::Count() const {
    RectTransform* content = Content();
    return content ? content->gameObject()->childCount() : 0;
}

bool MyScroll::IsVisible(int index) const {
    RectTransform* content = Content();
    if (!content || index < 0 || index >= Count()) return false;
    auto* child = content->gameObject()->GetChild(index)->GetComponent<RectTransform>();
    RectTransform* view = scroll->viewRect();
    if (!child || !view) return false;
    const float h = child->rect().height;
    const float y = child->anchoredPosition().y;
    const float c = content->anchoredPosition().y;
    const float v = view->rect().height;
    // With the pivot at the cell's centre and y falling below zero, -h / 2 - y is how far its top
    // edge lies under the content's top. For h 300, y -2000, v 1500 and c 0, 1850 < 2500 keeps the
    // cell on; at c 3200 its lower edge, 2150, is not beyond 2200, so it goes off.
    return -h / 2 - y < c + v + kMargin && h / 2 - y > c - kMargin;
}

void MyScroll::Show(int index, bool visible) {
    RectTransform* content = Content();
    if (!content || index < 0 || index >= Count()) return;
    if (auto* cell = content->gameObject()->GetChild(index)->GetComponent<SetImage>())
        cell->OnScroll(visible);
}

void MyScroll::Reset() {
    m_indexed = engine::core::Ref<RectTransform>(Content());
    if (RectTransform* content = Content()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    if (topItemIndex >= Count()) topItemIndex = 0;
    UpdateList(true);
}

void MyScroll::OnListScrolled(engine::core::Vector2) {
    if (m_indexed.Get() != Content()) {
        topItemIndex = 0;
        Reset();
        return;
    }
    UpdateList(false);
}

void MyScroll::UpdateList(bool reset) {
    if (reset) {
        bottomItemIndex = FillList(topItemIndex, +1);
        return;
    }
    RecycleList();
    topItemIndex = FillList(topItemIndex, -1);
    bottomItemIndex = FillList(bottomItemIndex, +1);
}

int MyScroll::FillList(int start, int step) {
    // When start itself is out of view, nothing is shown and start comes back unchanged.
    int last = start;
    for (int i = start; i >= 0 && i < Count(); i += step) {
        if (!IsVisible(i)) break;
        Show(i, true);
        last = i;
    }
    return last;
}

void MyScroll::RecycleList() {
    const int count = Count();
    if (count == 0) return;
    while (topItemIndex <= bottomItemIndex && topItemIndex < count && !IsVisible(topItemIndex)) {
        Show(topItemIndex, false);
        ++topItemIndex;
    }
    while (bottomItemIndex >= topItemIndex && bottomItemIndex >= 0 && !IsVisible(bottomItemIndex)) {
        Show(bottomItemIndex, false);
        --bottomItemIndex;
    }
    if (bottomItemIndex >= topItemIndex) return;
    // Nothing is on: find the first visible child in the direction the content moved.
    const int anchor = topItemIndex < count ? topItemIndex : bottomItemIndex;
    if (anchor < 0 || anchor >= count) return;
    RectTransform* content = Content();
    auto* child = content->gameObject()->GetChild(anchor)->GetComponent<RectTransform>();
    if (!child) return;
    // A content offset beyond the cell's depth means the view has moved past it, so the search
    // goes to higher indexes. The hit becomes a one-cell window, which UpdateList then widens both
    // ways.
    const int step = content->anchoredPosition().y > -child->anchoredPosition().y ? +1 : -1;
    for (int i = anchor; i >= 0 && i < count; i += step) {
        if (IsVisible(i)) {
            topItemIndex = i;
            bottomItemIndex = i;
            return;
        }
    }
}

}  // namespace colorwood
