#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "app_shell/services/Globale.h"
#include "app_shell/services/ImageManager.h"
#include "app_shell/services/SceneSwitch.h"
#include "cross_promo/AnimatedMoreGame.h"
#include "cross_promo/MoreGame.h"
#include "cross_promo/TestClick.h"
#include "home/CatalogPicture.h"
#include "home/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/plugins/Application.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/app_shell/scenes/SpineHarness.h"

// The home screen's pieces of the maker's other apps, booted from the launch: the glow pages'
// extra tiles, the animated more-games button and the welcome card's links.
namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::plugins::Application;

class MoreGames : public testing_spine::SpineTest {
protected:
    // Answers the parental gate with a grown-up's year of birth.
    void AnswerTheGate() {
        for (const char* digit : {"Digit1", "Digit9", "Digit8", "Digit0"}) {
            ASSERT_TRUE(backend->Tap(digit)) << digit;
            backend->RunFrames(2);
        }
        backend->RunSeconds(1.5);
    }

    // Opens the home scene again, as coming back from a mode does, and lets its set-up run.
    void ReopenHome() {
        SwitchScene("Game");
        backend->RunSeconds(2.0);
        ASSERT_EQ(Active(), "Game");
        ASSERT_TRUE(GameManager::instance);
    }

    // Positions among the glow pages of the tiles of other apps, and their names.
    std::vector<int> GlowPromoPositions(std::vector<std::string>* names = nullptr) {
        std::vector<int> positions;
        GameObject* glow = GameManager::instance->GlowImageParent.Get();
        for (int i = 0; glow && i < glow->childCount(); ++i) {
            const std::string& name = glow->GetChild(i)->name();
            if (name.rfind("GlowPromo ", 0) != 0) continue;
            positions.push_back(i);
            if (names) names->push_back(name);
        }
        return positions;
    }

    // A screen point over the link whose id is id in text, found by probing the text's rect.
    std::optional<engine::core::Vector2> LinkPoint(engine::ui::Text* text, const std::string& id) {
        const engine::core::Rect area =
            text->gameObject()->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        for (float y = area.y + 1; y < area.yMax(); y += 2) {
            for (float x = area.x + 1; x < area.xMax(); x += 2) {
                const int link = text->FindIntersectingLink({x, y}, nullptr);
                if (link >= 0 && text->GetLinkId(link) == id) return engine::core::Vector2{x, y};
            }
        }
        return std::nullopt;
    }
};

struct GlowCase {
    int glowPages;
    std::vector<int> positions;
};

class GlowPromoTiles : public MoreGames, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(GlowPromoTiles, SitEverySixthTileNeverAmongTheLastSixAndNeverForThisApp) {
    Launch();
    auto& glow = ImageManager::instance->_GlowImages;
    glow.resize(static_cast<std::size_t>(GetParam().glowPages), glow[0]);
    // This app's own entry and an entry without "|" never make a tile.
    Globale::crossPromoFeed = "1|" + Application::identifier() +
                              ";2|org.example.paint;broken;;3|org.example.zoo;4|org.example.sea;"
                              "5|org.example.sky";
    ReopenHome();
    std::vector<std::string> names;
    EXPECT_EQ(GlowPromoPositions(&names), GetParam().positions);
    const std::vector<std::string> feedOrder = {"GlowPromo 2", "GlowPromo 3", "GlowPromo 4",
                                                "GlowPromo 5"};
    EXPECT_EQ(names, std::vector<std::string>(feedOrder.begin(), feedOrder.begin() +
                                                                   static_cast<long>(names.size())));
    // Every glow page keeps its tile; the other apps come on top of them.
    EXPECT_EQ(GameManager::instance->GlowImageParent->childCount(),
              GetParam().glowPages + static_cast<int>(names.size()));
    // The more-games panel has every other app, whatever the glow pages hold.
    GameObject* panel = GameManager::instance->ScrollMoreGame->content()->gameObject();
    EXPECT_EQ(panel->childCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(ByGlowPageCount, GlowPromoTiles,
                         ::testing::Values(GlowCase{11, {}}, GlowCase{12, {5}},
                                           GlowCase{16, {5}}, GlowCase{17, {5, 11}},
                                           GlowCase{30, {5, 11, 17, 23}}));

TEST_F(MoreGames, SkippingPromotionTilesLeavesTheGlowPagesAlone) {
    Launch();
    GameManager* home = GameManager::instance.Get();
    const int before = home->GlowImageParent->childCount();
    home->SkipPromoTiles = true;
    home->ReadMoreGamesData();
    backend->RunFrames(2);
    EXPECT_EQ(home->GlowImageParent->childCount(), before);
}

TEST_F(MoreGames, AGlowPageTileOfAnotherAppShowsItsIconAndOpensItsStorePageBehindTheGate) {
    Launch();
    ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
    backend->RunSeconds(0.3);
    // The built-in feed and the catalog's 18 glow pages: two apps among them.
    std::vector<std::string> names;
    ASSERT_EQ(GlowPromoPositions(&names), (std::vector<int>{5, 11}));
    EXPECT_EQ(names, (std::vector<std::string>{"GlowPromo 1", "GlowPromo 2"}));
    GameManager::instance->Glowbook();
    backend->RunSeconds(0.5);
    auto* tile = GameObject::Find("GlowPromo 1")->GetComponent<MoreGame>();
    ASSERT_NE(tile, nullptr);
    // Its icon is among the app's resources.
    EXPECT_TRUE(tile->isLoading);
    EXPECT_FALSE(tile->Loading->activeSelf());
    ASSERT_TRUE(tile->icon->texture());

    Application::ClearOpenedUrls();
    ASSERT_TRUE(backend->Tap("GlowPromo 1"));
    backend->RunFrames(30);
    // A store page leads out of the app: nothing opens before a grown-up answers.
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(Active(), "Game");
    AnswerTheGate();
    EXPECT_EQ(Application::OpenedUrls(),
              std::vector<std::string>{"market://details?id=org.colorwood.bubblegarden"});
    // A glow page's own tile still opens the glow painter.
    ASSERT_TRUE(backend->Tap("GlowImage 0"));
    EXPECT_TRUE(RunUntilScene("GlowGame"));
}

TEST_F(MoreGames, EveryGlowPageTileShowsItsPictureOnceTheWorkerHasReadIt) {
    Launch();
    const auto& glow = ImageManager::instance->_GlowImages;
    auto shown = [&](std::size_t i) -> const engine::render::Texture2D* {
        const auto tile = GameObject::FindIncludingInactive("GlowImage " + std::to_string(i));
        if (!tile) return nullptr;
        const auto* picture = tile->GetComponent<CatalogPicture>();
        return picture && picture->image ? picture->image->texture().get() : nullptr;
    };
    auto allShown = [&] {
        for (std::size_t i = 0; i < glow.size(); ++i)
            if (!shown(i)) return false;
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!allShown() && std::chrono::steady_clock::now() < end) {
        backend->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each tile shows its own page, the texture the catalog keeps for it.
    for (std::size_t i = 0; i < glow.size(); ++i) {
        EXPECT_EQ(shown(i), glow[i].GlowImage.Get().get()) << "GlowImage " << i;
        EXPECT_NE(shown(i), nullptr) << "GlowImage " << i;
    }
}

TEST_F(MoreGames, TheMoreGamesButtonTurnsItsRayDiscAndShowsTheCatalogsApps) {
    Launch();
    GameObject* button = GameManager::instance->MoreGameButton.Get();
    ASSERT_TRUE(button && button->activeInHierarchy());
    auto* animated = button->GetComponent<AnimatedMoreGame>();
    ASSERT_NE(animated, nullptr);
    ASSERT_TRUE(animated->Sol && animated->icon);
    // The icon is one of the catalog's other apps from the start.
    std::vector<const engine::render::Texture2D*> catalog;
    for (const auto& game : ImageManager::instance->moreGame) catalog.push_back(game.Icon.Get().get());
    auto shown = [&] { return animated->icon->mainTexture().get(); };
    EXPECT_NE(std::find(catalog.begin(), catalog.end(), shown()), catalog.end());

    const float before = animated->Sol->transform()->localEulerZ();
    backend->RunSeconds(2.0);
    const float after = animated->Sol->transform()->localEulerZ();
    EXPECT_NEAR(std::fmod(after - before + 360.0f, 180.0f), 2.0f * animated->Speed, 1.0f);
    EXPECT_GE(after, 0.0f);
    EXPECT_LT(after, 180.0f);

    // Over half a minute the icon changes, always to another of the catalog's apps.
    std::vector<const engine::render::Texture2D*> seen{shown()};
    for (int i = 0; i < 30 * 60; ++i) {
        backend->RunFrames(1);
        EXPECT_NE(std::find(catalog.begin(), catalog.end(), shown()), catalog.end());
        if (shown() != seen.back()) seen.push_back(shown());
    }
    EXPECT_GE(seen.size(), 2u);

    // The button still opens the more-games panel behind the gate.
    ASSERT_TRUE(backend->Tap("WelcomeOkButton"));
    backend->RunSeconds(0.3);
    ASSERT_TRUE(backend->Tap("MoreGameButton"));
    backend->RunSeconds(0.5);
    EXPECT_FALSE(GameManager::instance->MoreGamePanel->activeSelf());
    AnswerTheGate();
    EXPECT_TRUE(GameManager::instance->MoreGamePanel->activeSelf());
}

struct LinkCase {
    const char* name;
    std::string id;
    std::string opened;
};

class WelcomeLinks : public MoreGames, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(WelcomeLinks, ATapOnALinkOfTheWelcomeCardOpensItOnlyAfterTheGate) {
    Launch();
    const auto message = GameObject::Find("WelcomeMessage/Label");
    ASSERT_TRUE(message);
    auto* links = message->GetComponent<TestClick>();
    ASSERT_NE(links, nullptr);
    backend->RunFrames(2);
    const auto at = LinkPoint(links->textMessage.Get(), GetParam().id);
    ASSERT_TRUE(at) << "no link " << GetParam().id << " in " << links->textMessage->text();

    Application::ClearOpenedUrls();
    backend->PointerDown(*at);
    backend->RunFrames(1);
    backend->PointerUp(*at);
    backend->RunFrames(30);
    EXPECT_TRUE(Logged("Open link " + GetParam().id));
    EXPECT_TRUE(Application::OpenedUrls().empty());
    AnswerTheGate();
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{GetParam().opened});
}

INSTANTIATE_TEST_SUITE_P(
    MailAndWeb, WelcomeLinks,
    ::testing::Values(LinkCase{"Mail", "mailto:hello@colorwood.org", "mailto:hello@colorwood.org"},
                      LinkCase{"PrivacyPage", "https://colorwood.org/privacy",
                               "https://colorwood.org/privacy"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace colorwood
