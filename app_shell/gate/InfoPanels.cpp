#include "app_shell/gate/InfoPanels.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/plugins/Application.h"
#include "platform/prefs/Prefs.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using engine::prefs::Prefs;

Ref<InfoPanels> InfoPanels::instance;

namespace {

const std::string kStorePage = "market://details?id=";

}  // namespace

std::string InfoPanels::PromoKey(const GameObject& panel) { return kPromoKeyPrefix + panel.name(); }

void InfoPanels::Awake() {
    // The overlay keeps its first copy; a later copy, about to destroy itself, must not take
    // the place of the live scheduler.
    if (!instance) instance = Ref<InfoPanels>(this);
}

void InfoPanels::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void InfoPanels::ShowPanel() {
    const int n = ShowingCount;
    ShowingCount = n + 1;
    if (n == 2 || n == 5) {
        engine::core::Log::Info("Info panels: occasion " + std::to_string(ShowingCount));
        if (PromoPanels.empty()) {
            if (!Prefs::HasKey(kRateUsKey)) ShowRateUsPanel();
        } else {
            ShowPickedPromoPanel();
        }
    } else if (n == 8) {
        if (!Prefs::HasKey(kRateUsKey)) {
            ShowRateUsPanel();
        } else if (!PromoPanels.empty()) {
            ShowPickedPromoPanel();
        }
        ShowingCount = 0;
    }
}

void InfoPanels::ShowPickedPromoPanel() {
    CurrentPromoPanel = PickPromoPanel();
    if (CurrentPromoPanel && !Prefs::HasKey(PromoKey(*CurrentPromoPanel))) {
        CurrentPromoPanel->SetActive(true);
    }
}

void InfoPanels::ShowRateUsPanel() {
    if (RateUsPanel) RateUsPanel->SetActive(true);
}

Ref<GameObject> InfoPanels::PickPromoPanel() {
    // A panel destroyed with its scene can never be shown; it leaves the list like a followed one.
    PromoPanels.erase(std::remove_if(PromoPanels.begin(), PromoPanels.end(),
                                     [](const Ref<GameObject>& panel) { return !panel; }),
                      PromoPanels.end());
    if (PromoPanels.empty()) return {};
    const auto pick = [this] {
        return static_cast<std::size_t>(
            engine::core::Random::Range(0, static_cast<int>(PromoPanels.size())));
    };
    Ref<GameObject> picked = PromoPanels[pick()];
    if (!Prefs::HasKey(PromoKey(*picked))) return picked;
    while (!PromoPanels.empty()) {
        const std::size_t at = pick();
        picked = PromoPanels[at];
        if (!Prefs::HasKey(PromoKey(*picked))) return picked;
        PromoPanels.erase(PromoPanels.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return picked;
}

void InfoPanels::OpenLink(std::string_view identifier) {
    if (!CurrentPromoPanel) {
        // A button pressed without a panel picked (or after its panel is gone) has nothing to
        // mark; the store page is still what the parent asked for.
        engine::core::Log::Error("Info panels: a promotion link without a promotion panel");
    } else {
        Prefs::SetInt(PromoKey(*CurrentPromoPanel), 0);
        PromoPanels.erase(std::remove(PromoPanels.begin(), PromoPanels.end(), CurrentPromoPanel),
                          PromoPanels.end());
        CurrentPromoPanel->SetActive(false);
    }
    engine::plugins::Application::OpenURL(kStorePage + std::string(identifier));
}

void InfoPanels::HidePromoPanel() {
    if (CurrentPromoPanel) CurrentPromoPanel->SetActive(false);
}

void InfoPanels::RateUs() {
    engine::plugins::Application::OpenURL(kStorePage + engine::plugins::Application::identifier());
    Prefs::SetInt(kRateUsKey, 0);
    if (RateUsPanel) RateUsPanel->SetActive(false);
}

}  // namespace colorwood
