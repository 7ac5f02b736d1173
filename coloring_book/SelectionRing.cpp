#include "coloring_book/SelectionRing.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::ui::RectTransform;

void SelectionRing::Follow(RectTransform* item) {
    if (!item || !item->gameObject()->parent()) return;
    if (auto* ring = item->gameObject()->parent()->GetComponent<SelectionRing>()) ring->MoveTo(item);
}

void SelectionRing::MoveTo(RectTransform* item) {
    m_current = engine::core::Ref<RectTransform>(item);
    if (!ring) return;
    ring->SetAnchoredPosition(item->anchoredPosition());
    ring->gameObject()->SetActive(true);
}

void SelectionRing::LateUpdate() {
    // A picked sticker rises after it is picked, and an item can be removed: the ring keeps
    // to the item it marks, and goes when the item does.
    if (!ring) return;
    if (!m_current) {
        if (ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(false);
        return;
    }
    if (ring->anchoredPosition() != m_current->anchoredPosition()) ring->SetAnchoredPosition(m_current->anchoredPosition());
}

}  // namespace colorwood
