#include "app_shell/services/Lockdown.h"

#include "app_shell/services/DisablePanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/plugins/Application.h"

namespace colorwood {
namespace {

bool g_kiosk = false;

}  // namespace

bool Lockdown::kiosk() { return g_kiosk; }

void Lockdown::SetKiosk(bool on) { g_kiosk = on; }

bool Lockdown::AskToQuit() {
    // A question already on screen keeps its own action: a second close request must not turn
    // a grown-up's "open the settings" into "quit".
    if (DisablePanel::instance && DisablePanel::instance->parental &&
        DisablePanel::instance->parental->activeSelf()) {
        engine::core::Log::Info("Lockdown: the parental gate is already asking");
        return false;
    }
    engine::core::Log::Info("Lockdown: the parental gate asks before quitting");
    return DisablePanel::OpenBehindGate([] { engine::plugins::Application::Quit(); }, "quitting");
}

}  // namespace colorwood
