#include "app_shell/AppScenes.h"

#include "app_shell/DisablePanel.h"
#include "app_shell/ImageManager.h"
#include "app_shell/home/CoinWallet.h"
#include "app_shell/GameManager.h"
#include "coins/CoinsManager.h"
#include "coins/IScoreDisplay.h"
#include "app_shell/scenes/AppSceneBuilders.h"
#include "app_shell/showcase/ShowcaseScene.h"
#include "platform/backends/AppRuntime.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace colorwood {

namespace {

// Tells the home screen, when there is one, the wallet's new balance.
class HomeScoreDisplay : public IScoreDisplay {
public:
    void UpdateScore(int score) override {
        if (GameManager::instance) GameManager::instance->UpdateScore(score);
    }
};

// The coin wallet sits in a layer above the catalog and the home screen, so the app puts them
// together here: the template creates the wallet, and the home screen's sales reach it.
void ConnectCoinWallet() {
    ImageManager::CreateAppLifetimeObjects = [] { CoinsManager::Create(); };
    CoinWallet::Show = [](int price, std::function<void()> paid) {
        if (!CoinsManager::instance) {
            engine::core::Log::Error("Coins: no wallet, the sale of " + std::to_string(price) + " is refused");
            return;
        }
        CoinsManager::instance->Show(price, std::move(paid));
    };
    CoinWallet::ShowCoinsPanel = [] {
        if (CoinsManager::instance) CoinsManager::instance->ShowCoinsPanel();
    };
    CoinWallet::ShowScorePanel = [](bool show) {
        if (CoinsManager::instance) CoinsManager::instance->ShowScorePanel(show);
    };
    // The home screen's balance follows the wallet while the home screen is open.
    static HomeScoreDisplay home;
    ScoreDisplays::Remove(&home);
    ScoreDisplays::Add(&home);
}

}  // namespace

void RegisterAppScenes() {
    using engine::core::SceneManager;
    ConnectCoinWallet();
    // The build order: the launch scene is index 0 and the home scene index 1.
    SceneManager::Register(kLaunchSceneName, BuildLaunchScene);
    SceneManager::Register(kHomeSceneName, BuildHomeScene);
    for (const char* mode : {"Coloring", "HomeColoringNumber", "MiniColoringNumber", "GlowGame",
                             "Game 2", "Zadid Ororid", "ConnectFruit", "FireWorks"})
        SceneManager::Register(mode, BuildModeScreen);
    // The toolkit's showcase, for development; nothing in the app leads there.
    SceneManager::Register(kShowcaseSceneName, BuildShowcaseScene);

    // A script's "switch-scene" goes through the app's own scene switch and its overlay.
    engine::AppRuntime::SetSceneSwitcher([](const std::string& scene) {
        if (SceneManager::GetBuildIndex(scene) < 0) return false;
        if (DisablePanel::instance) {
            DisablePanel::instance->LoadScene(scene, false);
        } else {
            SceneManager::LoadScene(scene);
        }
        return true;
    });
}

std::string LaunchSceneName() { return kLaunchSceneName; }

}  // namespace colorwood
