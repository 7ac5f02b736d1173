#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace colorwood {

// A tap on one of the coloring book's tool toggles, seen after the toggle's own. The toggle of
// the current tool is on and its group keeps it on, so its tap changes nothing and tells
// nobody; in the zoom mode the child still expects that tap to bring the tool back. onTap runs
// the tool's operation with true, which does exactly that, and nothing while drawing.
class ToolToggleTap : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    std::function<void()> onTap;

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};

}  // namespace colorwood
