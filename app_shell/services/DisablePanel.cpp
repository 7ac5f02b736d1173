/*
 * Covers the screen while one scene gives way to the next. LoadScene stores the destination and
 * starts StarLoadingScene, which raises m_switching, shows the panel, waits out the delay and the
 * holds, then loads. After a successful load the panel stays up until StopLoading or
 * HideLoadingPanel is called. BuildPanels has to run before OpenBehindGate can succeed or
 * showPromo has an effect, since parental and ShowPanel are empty until then.
 */
#include "app_shell/services/DisablePanel.h"

#include "app_shell/services/CrossPromoFeed.h"

#include "app_shell/services/LoadingOverlay.h"
#include "app_shell/services/Lockdown.h"
#include "platform/input/Input.h"
#include "app_shell/gate/GateOverlay.h"
#include "app_shell/gate/InfoPanels.h"
#include "app_shell/gate/ParentalGate.h"
#include "platform/core/AppLifetime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/plugins/Application.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;

Ref<DisablePanel> DisablePanel::instance;

DisablePanel* DisablePanel::Create() {
    GameObject* object = LoadingOverlay::Build();
    // Built inactive so the fields are in place before Awake sizes the spinner.
    object->SetActive(false);
    auto* panel = object->AddComponent<DisablePanel>();
    panel->LoadingPanel = Ref<GameObject>(object->FindChild("LoadingPanel"));
    if (GameObject* spinner = object->FindChild("LoadingPanel/Loading"))
        panel->Loading = Ref<engine::ui::Image>(spinner->GetComponent<engine::ui::Image>());
    object->SetActive(true);
    return panel;
}

void DisablePanel::BuildPanels(std::string_view crossPromoFeed) {
    // A filled parental marks the panels as built.
    if (parental) return;
    GameObject* canvas = gameObject();
    if (ParentalGate* gate = BuildParentalGate(canvas)) parental = Ref<GameObject>(gate->gameObject());
    std::vector<PromoApp> apps;
    // OtherApps has dropped repeated ids, so the panel names are unique: the entry
    // "7|org.colorwood.app" gives "PromoPanel7".
    for (CrossPromoFeed::Entry& entry :
         CrossPromoFeed::OtherApps(crossPromoFeed, engine::plugins::Application::identifier()))
        apps.push_back({"PromoPanel" + entry.id, std::move(entry.packageId)});
    BuildInfoPanels(canvas, canvas, apps);
    // The instance is looked up at each call, so ShowPanel does nothing when no info panels are
    // live.
    ShowPanel = [] {
        if (InfoPanels::instance) InfoPanels::instance->ShowPanel();
    };
}

void DisablePanel::Awake() {
    if (Loading) {
        if (auto* rect = Loading->gameObject()->GetComponent<engine::ui::RectTransform>())
            rect->SetSizeDelta(LoadingSize);
    }
    engine::core::ClaimAppLifetimeInstance(this, instance);
}

void DisablePanel::Start() { HideLoadingPanel(); }

void DisablePanel::Update() {
    if (Lockdown::kiosk() && engine::input::Input::closeRequested()) Lockdown::AskToQuit();
}

void DisablePanel::LoadScene(std::string_view sceneName, bool showPromo) {
    // Checked before SceneName is written, so an ignored request cannot replace the name of the
    // switch under way.
    if (m_switching) {
        Log::Info("Scene switch to " + std::string(sceneName) + " ignored: the switch to " +
                  SceneName + " is under way");
        return;
    }
    SceneName = std::string(sceneName);
    StartCoroutine(StarLoadingScene(showPromo));
}

Routine DisablePanel::StarLoadingScene(bool showPromo) {
    // Covers callers that start the routine directly, without the check in LoadScene.
    if (m_switching) {
        Log::Info("Scene switch to " + SceneName + " ignored: a switch is under way");
        co_return;
    }
    // Raised before the first wait, so requests made during the delay are already refused.
    m_switching = true;
    // A gate left open would stay over the next scene, holding an action whose target goes
    // with this one; hiding it forgets the action.
    if (parental) parental->SetActive(false);
    // The destination is fixed now, whatever a later caller writes into SceneName.
    const std::string target = SceneName;
    if (LoadingPanel) LoadingPanel->SetActive(true);
    co_await engine::core::WaitForSeconds(kLoadDelay);
    // ShowPanel is tested because calling an empty std::function throws.
    if (showPromo && ShowPanel) ShowPanel();
    // Reads m_holds afresh each frame, so a hold added during the wait counts too. With no holds
    // it is false at once and no extra frame passes.
    auto held = [this] {
        for (const auto& ready : m_holds)
            if (!ready()) return true;
        return false;
    };
    while (held()) co_await engine::core::NextFrame();
    // Cleared before the load is tried, so a switch to an unknown scene uses up its holds as well.
    m_holds.clear();
    auto load = engine::core::SceneManager::LoadSceneAsync(target);
    if (!load) {
        Log::Error("Scene switch: no scene named " + target + ", staying here");
        // No destination will call StopLoading here, so the routine uncovers the screen itself and
        // lowers the flag to let a later switch start.
        HideLoadingPanel();
        m_switching = false;
        co_return;
    }
    co_await load;
    m_switching = false;
}

// Leaves m_switching alone: only the routine ends a switch.
void DisablePanel::StopLoading() {
    HideLoadingPanel();
    CancelInvoke();
}

void DisablePanel::HideLoadingPanel() {
    if (LoadingPanel) LoadingPanel->SetActive(false);
}

bool DisablePanel::OpenBehindGate(std::function<void()> action, std::string_view what) {
    ParentalGate* gate = nullptr;
    if (instance && instance->parental) gate = instance->parental->GetComponent<ParentalGate>();
    if (!gate) {
        // Nothing meant for grown-ups may open without the gate.
        engine::core::Log::Error("No parental gate, " + std::string(what) + " stays closed");
        return false;
    }
    // The action is set before the gate shows: a gate that lets everyone through runs it as
    // it opens.
    gate->action = std::move(action);
    gate->gameObject()->SetActive(true);
    // True means the gate was opened, not that the action has run.
    return true;
}

}  // namespace colorwood
