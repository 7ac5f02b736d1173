/*
 * Records what is tapped on the showcase screen: the handlers log the event, and all but the link
 * handler can also save it to the preferences.
 */
#include "app_shell/showcase/ShowcaseController.h"

#include "app_shell/services/DisablePanel.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace colorwood {

using engine::core::Log;
using engine::prefs::Prefs;

void ShowcaseController::Start() {
    // Ends the overlay's loading state once this scene runs; without an overlay there is nothing
    // to stop.
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

void ShowcaseController::ButtonClicked(const std::string& button) {
    ++m_clicks;
    Prefs::SetInt("ShowcaseClicks", m_clicks);
    Log::Info("Showcase: " + button + " clicked");
}

void ShowcaseController::ToggleChanged(const std::string& toggle, bool on) {
    // Switching off leaves the stored name alone, so the last toggle switched on stays remembered.
    if (on) Prefs::SetString("ShowcaseToggle", toggle);
    Log::Info("Showcase: " + toggle + (on ? " on" : " off"));
}

void ShowcaseController::CellClicked(int cell) {
    Prefs::SetInt("ShowcaseCell", cell);
    Log::Info("Showcase: cell " + std::to_string(cell) + " tapped");
}

void ShowcaseController::LinkClicked(const std::string& link) {
    Log::Info("Showcase: link " + link + " followed");
}

}  // namespace colorwood
