#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace colorwood {

// The back action of one screen or panel, on its back (or close) button: the device's back key
// (Escape on a desktop, Android's back) presses the button as a tap would. Of all the back
// buttons shown, only the one that appeared last reacts, so the panel in front closes before
// the screen behind it goes back. When it becomes active it also switches off the other back
// buttons listed in bb, and switches them on again when it goes away, so the controls behind
// are never left dead.
class BackButton : public engine::core::Component {
public:
    // Back buttons of the screens behind this one.
    std::vector<engine::core::Ref<BackButton>> bb;
    // While this object is shown (a panel waiting for an answer), the back key does nothing.
    engine::core::Ref<engine::core::GameObject> waitPanel;

    // Runs the button's click as a tap would (an animated button's press, with its sound and
    // its delay; else the plain button's click event), unless this object is inactive or
    // waitPanel is shown.
    void BackPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The buttons of bb this one switched off, to switch on again.
    std::vector<engine::core::Ref<BackButton>> m_switchedOff;
    // Order in which back buttons became active, for "the one that appeared last".
    long m_shownAt = 0;
};

}  // namespace colorwood
