#pragma once

#include <functional>
#include <string>

#include "app_shell/keys/PrefKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::core {
class GameObject;
class Transform;
}  // namespace engine::core
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace colorwood {

// The coin wallet: an app-lifetime object (the first one wins and survives every scene switch,
// later copies destroy themselves) that keeps the balance in CurrentScore and in the preference
// "Score", flies coins into the balance, sells items and owns three panels: the small score
// panel of the game scenes, the coin panel (balance, close and the two mini-game buttons) and the
// final panel at the end of a game, the last two over the shared backdrop ParentPanel.
//
// A sale is one consistent change of the stored state: see Get.
class CoinsManager : public engine::core::Component {
public:
    // Makes a coin (interface or world) under parent (null: a root) and returns it.
    using CoinFactory = std::function<engine::core::GameObject*(engine::core::GameObject* parent)>;

    // The live wallet, empty before the first one wakes and after it is gone.
    static engine::core::Ref<CoinsManager> instance;

    // The balance of the very first start (no "Score" stored yet).
    static constexpr int kStartingBalance = 100;
    // Balance given on the very first start (no "Score" yet).
    int StarScore = kStartingBalance;
    // Balance text of the score panel.
    engine::core::Ref<engine::ui::Text> score;
    // Balance text of the coin panel; flying interface coins head for it.
    engine::core::Ref<engine::ui::Text> TotalScore;
    // The coin of the interface (made under the wallet) and the coin of a game world (a root).
    CoinFactory CoinIcon;
    CoinFactory WorldCoinIcon;
    engine::core::Ref<engine::core::GameObject> ScorePanel;
    engine::core::Ref<engine::ui::RectTransform> SafeArea;
    engine::core::Ref<engine::core::GameObject> GetCoinsPanel;
    engine::core::Ref<engine::core::GameObject> FinalPanel;
    engine::core::Ref<engine::ui::Text> WinScoreText;
    engine::core::Ref<engine::core::GameObject> ParentPanel;

    // Coins won by AddCoin since the last BackToHome or ReplayMiniGame.
    int WinScore = 0;
    // The balance, >= 0; mirrors "Score" after every change.
    int CurrentScore = 0;
    // Price of the item being sold, and what a sale runs once paid (it unlocks the item and
    // appends its registry entry).
    int itemPrice = 0;
    std::function<void()> action;
    // A coin burst is flying; the panel buttons ignore taps meanwhile.
    bool isAnimating = false;

    // Ways out that belong to other scenes, set by those scenes while they run: the coloring
    // book's own leave operations towards "Game 2" and "Zadid Ororid", and the running game's
    // replay, which ReplayMiniGame runs after closing the panels. Unset means: switch scenes
    // directly (the leave operations) or nothing (the replay).
    std::function<void()> BackToMiniGame1;
    std::function<void()> BackToMiniGame2;
    std::function<void()> ReplayGame;

    // Durations of the animations, seconds.
    static constexpr float kPointerCoinMove = 0.3f;
    static constexpr float kPointerCoinShrink = 0.85f;
    static constexpr float kWorldCoinMove = 0.8f;
    static constexpr float kWorldCoinShrink = 1.0f;
    static constexpr float kBurstSpread = 0.2f;
    static constexpr float kBurstMove = 0.65f;
    static constexpr float kBurstShrinkDelay = 0.3f;
    static constexpr float kBurstStep = 0.1f;
    static constexpr float kPanelOpen = 0.3f;
    static constexpr int kBurstMaxCoins = 10;

    // Builds the wallet object "CoinsManager" (its own canvas over the scenes' canvases, with the
    // score panel, the backdrop, the coin panel and the final panel) as a root of the active
    // scene and returns its wallet. By the app-lifetime rule a second one destroys itself.
    static CoinsManager* Create();

    // Sells an item of price coins (>= 0): action = callback (cleared when none), then Get.
    void Show(int price, std::function<void()> callback = {});
    // The sale of itemPrice: with too few coins the coin panel opens and nothing is bought;
    // else the balance drops by the price, action runs, every present display is told and
    // BuyItem plays. The lowered balance and everything action stores (the registry entry)
    // land in one write of the preferences, so a crash leaves the sale made or not made.
    void Get();

    // The stored balance as every screen shows it: "Score" clamped to 0 and above (a bad
    // stored value is logged once and read as 0), kStartingBalance before the first start.
    static int StoredBalance();

    // One interface coin from the pointer's screen position to the balance; n coins are won.
    void AddCoin(int n);
    // The same with the coin starting at the world point (from.x, from.y, 0).
    void AddCoin(int n, engine::core::Vector2 from);
    // One world coin from `from` to `to` (world points); on arrival targetText counts up by 1.
    void AddCoin(int n, engine::core::Vector3 from, engine::core::Vector3 to,
                 engine::core::Ref<engine::ui::Text> targetText);
    // A burst of up to ten coins worth count in all, flying to `to` or, without it, to the
    // object named "ScoreTXT" of the current scene; the coins start kBurstStep apart and
    // "Score" holds the whole new balance kBurstStep after the last one started.
    void CollectAnimation2(int count, engine::core::Ref<engine::core::Transform> to = nullptr);
    void AddCoins(int n) { CollectAnimation2(n); }

    // Places the score panel (anchored x 0 in the jumping game, else 250) and shows or hides it.
    void ShowScorePanel(bool show);
    // Opens the coin panel, unless the final panel is open.
    void ShowCoinsPanel();
    // Opens the coin panel behind the parental gate.
    void ShowPanel2();
    // Opens the final panel with the coins won.
    void ShowFinalPanel();

    // Panel buttons; each is ignored while isAnimating.
    void CloseGetScorePanel();
    void BackToHome();
    void ReplayMiniGame();
    void PlayMiniGame1();
    void PlayMiniGame2();

    // Fits SafeArea's anchors to the screen's safe area.
    void FitSafeArea();

    // Whether the final panel is open (its horizontal scale is above 0).
    bool IsFinalPanelOpen() const;

    // Preference key of the pending-sale record ("before;after;len;len;len") that earlier
    // versions wrote around a sale; a wallet that wakes to find one completes the sale (an
    // entry was appended to a registry since) or refunds it (none was).
    static constexpr const char* kPendingSaleKey = PrefKeys::PendingSale;

protected:
    void Awake() override;

private:
    engine::core::Routine CollectRoutine(int count, engine::core::Vector3 target);
    // Makes a coin with factory (or the default coin) under parent.
    engine::core::GameObject* MakeCoin(const CoinFactory& factory, engine::core::GameObject* parent,
                                       bool world);
    // Writes CurrentScore into score and TotalScore.
    void ShowBalance(int balance);
    void SaveScore();
    // Grows panel from scale 0 and 180 degrees to its full size, upright.
    void OpenPanel(engine::core::GameObject* panel);
    static void SetScale(engine::core::GameObject* panel, float scale);
    // Shrinks the coin and final panels away and hides their backdrop, at once.
    void ClosePanels();
    // Leaves the panels for a mini-game: on the coloring page through backToGame when it is
    // set, elsewhere by switching to sceneName unless that scene is already open.
    void PlayMiniGame(const std::string& sceneName, const std::function<void()>& backToGame);

    // Completes or refunds a sale that was cut short by the end of the app.
    void RecoverPendingSale();

    // Worth of burst coins that started but have not arrived, so each arrival shows the balance
    // counted up to that coin.
    int m_inFlight = 0;
    bool m_selling = false;
};

}  // namespace colorwood
