#pragma once

#include <string>

#include "platform/core/Component.h"

namespace colorwood {

// The showcase's controller: counts what the child pressed and says so in the log and the
// preferences, so scripts and the window test can check that input arrived.
// Preference keys: "ShowcaseClicks" (button presses), "ShowcaseToggle" (the toggle that is on),
// "ShowcaseCell" (the last scroll-view cell tapped).
class ShowcaseController : public engine::core::Component {
public:
    void ButtonClicked(const std::string& button);
    void ToggleChanged(const std::string& toggle, bool on);
    void CellClicked(int cell);
    void LinkClicked(const std::string& link);

    int clicks() const { return m_clicks; }

protected:
    // The showcase's set-up is done once it starts: the scene switch's overlay may go.
    void Start() override;

private:
    int m_clicks = 0;
};

}  // namespace colorwood
