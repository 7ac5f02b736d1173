#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace colorwood {

// The parents' welcome card on the home screen. It sits in the band at the top of the screen,
// between the corner buttons and above the title, where the logo stands: while the card shows,
// it carries the logo itself and the big logo steps aside, so the card covers neither the
// title, nor a mode button, nor a corner button.
class WelcomeCard : public engine::core::Component {
public:
    // The home screen's big logo, hidden while the card shows.
    engine::core::Ref<engine::core::GameObject> Logo;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace colorwood
