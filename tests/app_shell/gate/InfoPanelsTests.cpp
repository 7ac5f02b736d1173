/*
 * Runs the info panels in a booted headless scene and checks which panel ShowPanel brings up.
 * Calls are counted in cycles of nine: the third and sixth places go to promotion panels and the
 * ninth to the rate panel, with fallbacks when one side has nothing to show. Following a promotion
 * or rating the app writes a stored key that keeps that panel away, also after another Boot on the
 * same data folder. Tests tap the real buttons and then look at the opened links, the stored keys
 * and the panel list.
 */
#include <set>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "tests/app_shell/gate/GateSceneFixture.h"

namespace colorwood {
namespace {

using engine::plugins::Application;
using engine::prefs::Prefs;
using Strings = std::vector<std::string>;

const std::vector<PromoApp> kTwoApps = {{"PromoPanel1", "org.colorwood.puzzles"},
                                        {"PromoPanel2", "org.colorwood.songs"}};

class InfoPanelsScene : public testing::GateScene {
protected:
    // Calls ShowPanel once; returns the name of the panel it showed ("" for none) and hides it.
    std::string Occasion() {
        panels->ShowPanel();
        std::string shown;
        for (const char* name : {"PromoPanel1", "PromoPanel2", "RateUsPanel"}) {
            // The lookup includes inactive objects, so a hidden panel is found too; null means it
            // was not built, as with the promotion panels after a plain Boot().
            engine::core::GameObject* panel = Object(name);
            if (panel != nullptr && panel->activeSelf()) {
                EXPECT_TRUE(shown.empty()) << "two panels at once";
                shown = name;
                // Hidden by hand rather than by its close button, so the next occasion starts with
                // no panel up and no link or key is touched.
                panel->SetActive(false);
            }
        }
        return shown;
    }
    // The panels shown on each of the next n occasions.
    Strings Occasions(int n) {
        Strings out;
        for (int i = 0; i < n; ++i) out.push_back(Occasion());
        return out;
    }
};

TEST_F(InfoPanelsScene, OnlyEveryThirdOccasionShowsAPanel) {
    Boot(kTwoApps);
    const Strings shown = Occasions(27);
    for (int call = 1; call <= 27; ++call) {
        SCOPED_TRACE(call);
        const std::string& panel = shown[call - 1];
        if (call % 3 != 0) {
            EXPECT_EQ(panel, "");
        } else if (call % 9 == 0) {
            EXPECT_EQ(panel, "RateUsPanel") << "the ninth place is the rate panel's until rated";
        } else {
            EXPECT_TRUE(panel == "PromoPanel1" || panel == "PromoPanel2") << panel;
        }
    }
    // The counter is back at 0 after each ninth call, so the next occasion begins a fresh cycle.
    EXPECT_EQ(panels->ShowingCount, 0) << "27 calls are three whole cycles";
}

TEST_F(InfoPanelsScene, WithoutPromotionPanelsTheRatePanelTakesEveryPlaceUntilRated) {
    Boot();
    EXPECT_EQ(Occasions(9),
              (Strings{"", "", "RateUsPanel", "", "", "RateUsPanel", "", "", "RateUsPanel"}));
    // A stored 0 under this key means rated; the test writes it directly instead of tapping the
    // rate button.
    Prefs::SetInt("RateUs", 0);
    EXPECT_EQ(Occasions(9), Strings(9, "")) << "rated and nothing left to promote";
}

TEST_F(InfoPanelsScene, RatingOpensThisAppsStorePageAndGivesTheNinthPlaceAway) {
    Boot(kTwoApps);
    // Eight occasions use up the places before the ninth, so the next call must bring the rate
    // panel.
    Occasions(8);
    panels->ShowPanel();
    ASSERT_TRUE(Shown("RateUsPanel"));
    ASSERT_TRUE(backend->Tap("RateButton"));
    EXPECT_EQ(Application::OpenedUrls(), Strings{"market://details?id=org.colorwood.app"});
    EXPECT_EQ(Prefs::GetText("RateUs"), "0");
    EXPECT_FALSE(Shown("RateUsPanel"));
    const Strings next = Occasions(9);
    // Index 8 is the ninth place of the next cycle. It must still show a panel, now a promotion.
    EXPECT_NE(next[8], "");
    EXPECT_NE(next[8], "RateUsPanel");
}

TEST_F(InfoPanelsScene, AFollowedPromotionPanelNeverShowsAgain) {
    Boot(kTwoApps);
    Occasions(2);
    panels->ShowPanel();
    // The pick may be either panel, so the test reads its name and works out the other one and the
    // package from it. This comes before the tap, which takes the followed panel out of the list.
    const std::string followed = panels->CurrentPromoPanel->name();
    const std::string other = followed == "PromoPanel1" ? "PromoPanel2" : "PromoPanel1";
    const std::string package =
        followed == "PromoPanel1" ? "org.colorwood.puzzles" : "org.colorwood.songs";
    ASSERT_TRUE(Shown(followed.c_str()));
    ASSERT_TRUE(backend->Tap(followed + "/" + followed + "Box/PromoOpen"));
    EXPECT_EQ(Application::OpenedUrls(), Strings{"market://details?id=" + package});
    EXPECT_EQ(Prefs::GetText("PromoPanel_" + followed), "0");
    EXPECT_FALSE(Shown(followed.c_str()));
    ASSERT_EQ(panels->PromoPanels.size(), 1u);

    // Marking the app as rated gives the ninth places to promotions as well. Ninety occasions then
    // hold thirty shown panels, and the empty name in the expected set comes from the silent calls
    // between them.
    Prefs::SetInt("RateUs", 0);
    std::set<std::string> seen;
    for (const std::string& panel : Occasions(90)) seen.insert(panel);
    EXPECT_EQ(seen, (std::set<std::string>{"", other}));

    // A later run builds both panels again; the followed one stays away.
    Boot(kTwoApps);
    seen.clear();
    for (const std::string& panel : Occasions(90)) seen.insert(panel);
    EXPECT_EQ(seen, (std::set<std::string>{"", other}));
    // Boot puts both panels back in the list; the stored key is looked at when a pick meets the
    // panel, and that is when it is removed.
    EXPECT_EQ(panels->PromoPanels.size(), 1u) << "the followed panel was dropped when met";
}

TEST_F(InfoPanelsScene, WhenEveryPanelWasFollowedAndTheAppRatedNothingShows) {
    Boot(kTwoApps);
    Prefs::SetInt("PromoPanel_PromoPanel1", 0);
    Prefs::SetInt("PromoPanel_PromoPanel2", 0);
    Prefs::SetInt("RateUs", 0);
    EXPECT_EQ(Occasions(18), Strings(18, ""));
    // The pick still names a panel (the last one looked at), whose key keeps it hidden.
    Boot(kTwoApps);
    Prefs::SetInt("RateUs", 0);
    // The one pick meets both followed panels and removes them, yet returns the last of them.
    // Callers must therefore check the key before showing what they were given.
    const auto picked = panels->PickPromoPanel();
    ASSERT_TRUE(picked);
    EXPECT_TRUE(Prefs::HasKey(InfoPanels::PromoKey(*picked)));
    EXPECT_TRUE(panels->PromoPanels.empty());
    EXPECT_FALSE(panels->PickPromoPanel()) << "an empty list picks nothing";
}

TEST_F(InfoPanelsScene, ClosingAPromotionPanelKeepsIt) {
    Boot(kTwoApps);
    Occasions(2);
    panels->ShowPanel();
    const std::string name = panels->CurrentPromoPanel->name();
    ASSERT_TRUE(backend->Tap(name + "/" + name + "Box/PromoClose"));
    EXPECT_FALSE(Shown(name.c_str()));
    // Closing writes no key and leaves the list at two, so the panel can come up again on a later
    // occasion.
    EXPECT_FALSE(Prefs::HasKey("PromoPanel_" + name));
    EXPECT_EQ(panels->PromoPanels.size(), 2u);
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(InfoPanelsScene, ALinkWithoutAPickedPanelStillOpensTheStore) {
    Boot(kTwoApps);
    engine::core::LogCapture log;
    // No ShowPanel call came before, so there is no current promotion panel. The link must open
    // all the same, and with no panel to mark as followed the list keeps both.
    panels->OpenLink("org.colorwood.songs");
    panels->HidePromoPanel();
    EXPECT_TRUE(log.Contains("Info panels: a promotion link without a promotion panel"));
    EXPECT_EQ(Application::OpenedUrls(), Strings{"market://details?id=org.colorwood.songs"});
    EXPECT_EQ(panels->PromoPanels.size(), 2u);
}

TEST_F(InfoPanelsScene, ASecondOverlayCopyLeavesTheFirstSchedulerInPlace) {
    Boot(kTwoApps);
    ASSERT_EQ(InfoPanels::instance.Get(), panels);
    auto* copy = engine::core::GameObject::Create("OverlayCopy")->AddComponent<InfoPanels>();
    EXPECT_EQ(InfoPanels::instance.Get(), panels);
    engine::core::Object::Destroy(copy->gameObject());
    // The instance is checked again after a frame has run, so neither the copy's arrival nor its
    // destruction may replace or clear the first one.
    backend->RunFrames(1);
    EXPECT_EQ(InfoPanels::instance.Get(), panels);
}

}  // namespace
}  // namespace colorwood
