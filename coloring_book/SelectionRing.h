#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace colorwood {

// The ring that marks the picked item of one list of the tool list (colors, patterns or
// stickers). It sits on the list object; its picture is a child of the list drawn before the
// items, so it shows around the picked item, and it moves to whichever item is picked next.
// Hidden until the first pick.
class SelectionRing : public engine::core::Component {
public:
    // The ring's picture, a child of the list (canvas units, larger than an item).
    engine::core::Ref<engine::ui::RectTransform> ring;

    // Moves the ring of item's list around item; nothing when the list has no ring.
    static void Follow(engine::ui::RectTransform* item);

    // Puts the ring around item (an item of this list) and shows it.
    void MoveTo(engine::ui::RectTransform* item);
    // The item the ring is around now, or null.
    engine::ui::RectTransform* current() const { return m_current.Get(); }

protected:
    void LateUpdate() override;

private:
    engine::core::Ref<engine::ui::RectTransform> m_current;
};

}  // namespace colorwood
