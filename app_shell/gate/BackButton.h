#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace colorwood {

// The back action of one screen, on that screen's back button: the device's back key (Escape
// on a desktop) presses the button. When it becomes active it switches off the other back
// buttons listed in bb, so that only the screen in front reacts.
class BackButton : public engine::core::Component {
public:
    // Back buttons of the screens behind this one.
    std::vector<engine::core::Ref<BackButton>> bb;
    // While this object is shown (a panel waiting for an answer), the back key does nothing.
    engine::core::Ref<engine::core::GameObject> waitPanel;

    // Runs the button's click event as a tap would, unless this object is inactive or
    // waitPanel is shown.
    void BackPressed();

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace colorwood
