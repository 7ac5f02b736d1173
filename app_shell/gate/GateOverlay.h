#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::core {
class GameObject;
}

namespace colorwood {

class InfoPanels;
class ParentalGate;
class SettingsManager;

// One other app of the maker, as a promotion panel presents it.
struct PromoApp {
    // Names the panel object, and so its followed-link key.
    std::string panelName;
    // The package id its button opens in the store.
    std::string packageId;
};

// Builds the parental gate under canvas (a full-screen rectangle): the object "ParentalGate",
// hidden, with its background, and its dialog box "GateDialog" (at scale 0) holding the four
// year fields "YearField1".."YearField4", the digit buttons "Digit0".."Digit9", "GateUndo" and
// "GateClose". Returns the gate.
ParentalGate* BuildParentalGate(engine::core::GameObject* canvas);

// Puts the info-panel scheduler on overlay and builds its panels under canvas, hidden: one
// promotion panel per app (with the buttons "PromoOpen" and "PromoClose") and "RateUsPanel"
// (with "RateButton" and "RateClose"). Returns the scheduler.
InfoPanels* BuildInfoPanels(engine::core::GameObject* overlay, engine::core::GameObject* canvas,
                            const std::vector<PromoApp>& apps);

// Builds the settings bar "SettingsBar" at the top of canvas, closed: its "SettingToggle" (open
// or close the bar), "SoundToggle" (on means muted), "MusicToggle" and "InfoButton". Returns
// the bar.
SettingsManager* BuildSettingsBar(engine::core::GameObject* canvas);

}  // namespace colorwood
