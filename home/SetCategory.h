#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace engine::ui {
class Toggle;
}

namespace colorwood {

// A category tab above the page grid. Its object carries a toggle of the tabs' group; a tap
// sounds and, when another category is shown, builds or shows this category's grid.
class SetCategory : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    // Category id (position in the catalog) of the tab.
    int CategoryID = 0;

    // The tab's own toggle (null when the object has none).
    engine::ui::Toggle* Toggle() const;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};

}  // namespace colorwood
