#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app_shell/keys/PrefKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace colorwood {

// The info panels that now and then appear on the way back home, over the loading overlay:
// promotion panels, each presenting one other app of the maker, and the rate-the-app panel. It
// sits on the app-lifetime overlay next to the scene switch, which calls ShowPanel when a switch
// passes showPromo; the home screen calls it too, on its way back to the main screen.
//
// Panels come at most on the 3rd, 6th and 9th call of each cycle of nine: the rate panel takes
// the 9th place until the app is rated, and every place once no promotion panel is left. A
// promotion panel whose link was followed is dropped for the run and, through its key, for
// every later run.
class InfoPanels : public engine::core::Component {
public:
    // The first live scheduler, empty until the overlay's info panels are built.
    static engine::core::Ref<InfoPanels> instance;

    // Panels that each present one other app; an object's name makes its key.
    std::vector<engine::core::Ref<engine::core::GameObject>> PromoPanels;
    // The promotion panel picked last (empty before the first pick).
    engine::core::Ref<engine::core::GameObject> CurrentPromoPanel;
    // The panel asking to rate the app.
    engine::core::Ref<engine::core::GameObject> RateUsPanel;
    // ShowPanel calls in the current cycle of nine.
    int ShowingCount = 0;

    // The key of the rate action, present (value 0) once the store page was opened to rate.
    static constexpr const char* kRateUsKey = PrefKeys::RateUs;
    // What comes before a promotion panel's object name in its key.
    static constexpr const char* kPromoKeyPrefix = "PromoPanel_";

    // The key that marks panel's link as followed: kPromoKeyPrefix + the object's name.
    static std::string PromoKey(const engine::core::GameObject& panel);

    // Counts one occasion and maybe shows one panel (see the class comment).
    void ShowPanel();
    // A promotion panel whose link was not followed, picked uniformly at random; panels found
    // followed on the way are dropped from PromoPanels. When every panel was followed it
    // returns the last one picked (whose key is present), and empty for an empty list.
    engine::core::Ref<engine::core::GameObject> PickPromoPanel();
    // A promotion panel's button, with the promoted app's package id: marks CurrentPromoPanel
    // followed, drops and hides it, and opens the app's store page.
    void OpenLink(std::string_view identifier);
    // A promotion panel's close button: hides CurrentPromoPanel if there is one.
    void HidePromoPanel();
    // The rate panel's button: opens this app's store page, marks it rated and hides the panel.
    void RateUs();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Shows CurrentPromoPanel = PickPromoPanel() unless its link was followed.
    void ShowPickedPromoPanel();
    void ShowRateUsPanel();
};

}  // namespace colorwood
