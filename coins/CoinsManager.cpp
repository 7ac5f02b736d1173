/*
 * Keeps the coin balance in CurrentScore and in Prefs, sells items against it, animates earned
 * coins, and opens and closes the coin and final panels. Awake settles an interrupted sale and
 * then loads the balance. Show stores a price and a callback for Get, which either pays inside one
 * Prefs batch or opens the coin panel. AddCoin credits at once and lets one coin fly, while
 * CollectAnimation2 starts a burst in CollectRoutine. While isAnimating is set by a burst, the
 * methods that leave a panel or a game return early.
 */
#include "coins/CoinsManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/keys/SceneNames.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/IScoreDisplay.h"
#include "coins/UnlockRegistry.h"
#include "platform/core/AppLifetime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Vector2;
using engine::core::Vector3;
using engine::prefs::Prefs;
using engine::tween::Ease;
using engine::tween::TweenManager;

Ref<CoinsManager> CoinsManager::instance;

namespace {

constexpr const char* kColoringScene = SceneNames::Coloring;
constexpr const char* kShadowScene = SceneNames::Shadow;
constexpr const char* kJumpingScene = SceneNames::Jumping;

// The order is part of the pending sale record: RecoverPendingSale compares field 2 + i with the
// registry at index i, so reordering these keys changes what a stored record means.
const char* const kRegistryKeys[] = {PrefKeys::UnlockedList, PrefKeys::ByNumberUnlockedList,
                                     PrefKeys::GlowUnlockedList};

std::string ActiveScene() { return engine::core::SceneManager::GetActiveScene().name(); }

void SetText(const Ref<engine::ui::Text>& text, int value) {
    if (text) text->SetText(std::to_string(value));
}

// The whole decimal number at the start of text, or nothing.
bool ParseInt(std::string_view text, long long& value) {
    // Both checks are needed: "12a" parses without an error but stops before the end, so it is
    // rejected although value already holds 12. Empty text fails too.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// Moves object's world position to target in seconds; onArrive runs at the end.
void MoveTo(GameObject* object, Vector3 target, float seconds, Ease ease,
            std::function<void()> onArrive) {
    // The lambdas hold a raw Transform pointer, so the tween also carries a Ref to the object as
    // its guard.
    engine::core::Transform* t = object->transform();
    TweenManager::Main()
        .To([t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, target, seconds)
        .SetEase(ease)
        .SetTarget(t)
        .SetGuard(Ref<GameObject>(object))
        .OnComplete(std::move(onArrive));
}

// Scales object down to nothing after delay but does not destroy it; the onArrive callback of the
// MoveTo running beside it does that.
void ShrinkAway(GameObject* object, float seconds, float delay) {
    engine::core::Transform* t = object->transform();
    TweenManager::Main()
        .To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
            Vector3(0, 0, 0), seconds)
        .SetDelay(delay)
        .SetTarget(t)
        .SetGuard(Ref<GameObject>(object));
}

}  // namespace

void CoinsManager::Awake() {
    // A second manager that fails to claim the instance stops here, before it can touch the stored
    // balance.
    if (!engine::core::ClaimAppLifetimeInstance(this, instance)) return;
    // This must come before Score is read, because it may write a corrected balance under that
    // key.
    RecoverPendingSale();
    if (Prefs::HasKey(PrefKeys::Score)) {
        CurrentScore = StoredBalance();
    } else {
        // First start: the opening balance is stored at once, so the next start takes the branch
        // above.
        CurrentScore = std::max(0, StarScore);
        SaveScore();
    }
    ShowBalance(CurrentScore);
    FitSafeArea();
}

void CoinsManager::FitSafeArea() {
    scenekit::FitSafeArea(SafeArea.Get());
}

void CoinsManager::ShowBalance(int balance) {
    SetText(score, balance);
    SetText(TotalScore, balance);
}

void CoinsManager::SaveScore() { Prefs::SetInt(PrefKeys::Score, CurrentScore); }

// Reads the store and no member, so the result can lag behind CurrentScore while a burst is
// launching its coins.
int CoinsManager::StoredBalance() {
    if (!Prefs::HasKey(PrefKeys::Score)) return kStartingBalance;
    return Prefs::GetIntInRange(PrefKeys::Score, 0, std::numeric_limits<int>::max(), 0);
}

// ---- Sale ----

void CoinsManager::Show(int price, std::function<void()> callback) {
    action = nullptr;
    itemPrice = price;
    if (callback) action = std::move(callback);
    Get();
}

// Sells the item that Show has set up. A price equal to the balance is accepted and leaves 0. When
// the balance is too low, itemPrice and action stay set, so calling Get again tries the same sale.
void CoinsManager::Get() {
    if (m_selling) {
        Log::Error("Coins: a sale asked for while another one runs, ignored");
        return;
    }
    if (itemPrice < 0) {
        Log::Error("Coins: refused a sale at a negative price " + std::to_string(itemPrice));
        return;
    }
    if (CurrentScore < itemPrice) {
        ShowCoinsPanel();
        return;
    }
    // Set until the end of the method, so a Get reached from the callback or from a score display
    // is refused instead of nesting a second batch.
    m_selling = true;
    const int after = CurrentScore - itemPrice;
    // The lowered balance and what the callback stores for the item (its registry entry) go
    // into one write, so a crash leaves the sale whole or not made at all.
    Prefs::BeginBatch();
    CurrentScore = after;
    SaveScore();
    // The callback may open another sale; take it out first so it runs exactly once.
    std::function<void()> paid = std::move(action);
    action = nullptr;
    if (paid) paid();
    if (!Prefs::EndBatch()) Log::Error("Coins: the sale could not be saved");

    ScoreDisplays::Notify(after);
    SetText(TotalScore, after);
    SoundManager::Play(Sound::BuyItem);
    m_selling = false;
}

// Settles a sale from its record of five numbers: the balance before, the balance after, and the
// stored length of each registry before the sale. With "100;70;5;0;0", a first registry now longer
// than 5 means the item was stored, so the balance becomes 70; if no registry has grown, it goes
// back to 100.
void CoinsManager::RecoverPendingSale() {
    const auto record = Prefs::GetText(kPendingSaleKey);
    if (!record) return;
    std::vector<long long> fields;
    std::string_view rest = *record;
    bool readable = true;
    while (readable) {
        const std::size_t semi = rest.find(';');
        long long value = 0;
        // The upper limit keeps the later cast of a balance to int lossless. An empty field, such
        // as the one after a trailing semicolon, does not parse and makes the whole record
        // unreadable.
        readable = ParseInt(rest.substr(0, semi), value) && value >= 0 && value <= INT32_MAX;
        if (readable) fields.push_back(value);
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    if (!readable || fields.size() != 2 + std::size(kRegistryKeys)) {
        Prefs::DeleteKey(kPendingSaleKey);
        Log::Error("Coins: unreadable pending sale \"" + *record + "\" dropped, balance kept");
        return;
    }
    bool landed = false;
    for (std::size_t i = 0; i < std::size(kRegistryKeys); ++i) {
        // One grown registry is enough, since a sale need not add to all of them.
        if (static_cast<long long>(UnlockRegistry::Raw(kRegistryKeys[i]).size()) > fields[2 + i])
            landed = true;
    }
    const int balance = static_cast<int>(landed ? fields[1] : fields[0]);
    // The corrected balance and the record's removal land in one write: a crash before it
    // leaves the record, and the next start decides again from the same registry.
    Prefs::BeginBatch();
    Prefs::SetInt(PrefKeys::Score, balance);
    Prefs::DeleteKey(kPendingSaleKey);
    Prefs::EndBatch();
    Log::Info(std::string("Coins: an interrupted sale was ") + (landed ? "completed" : "refunded") +
              ", balance " + std::to_string(balance));
}

// ---- Earning ----

GameObject* CoinsManager::MakeCoin(const CoinFactory& factory, GameObject* parent, bool world) {
    // An unset factory and one that returns null both end in the fallback below.
    GameObject* coin = factory ? factory(parent) : nullptr;
    if (coin) return coin;
    // Without a template the coin is a plain coin picture; a world coin gets a canvas of its own
    // in the world so it draws without one around it.
    auto* rect = engine::ui::RectTransform::Create(world ? "WorldCoin" : "Coin", parent);
    rect->SetSizeDelta(world ? Vector2{1, 1} : Vector2{90, 90});
    return rect->gameObject();
}

// Starts the coin at the pointer. The raw screen position is used as a world position when this
// object has no RectTransform or the pointer cannot be projected onto its plane.
void CoinsManager::AddCoin(int n) {
    const Vector3 mouse = engine::input::Input::mousePosition();
    Vector3 world{mouse.x, mouse.y, 0};
    if (auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>()) {
        Vector3 onPlane;
        if (engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, mouse.XY(),
                                                                                 nullptr, onPlane))
            world = onPlane;
    }
    AddCoin(n, world.XY());
}

void CoinsManager::AddCoin(int n, Vector2 from) {
    GameObject* coin = MakeCoin(CoinIcon, gameObject(), false);
    // The coin is placed and scaled while inactive, so it is not shown at its creation position
    // first.
    coin->SetActive(false);
    coin->transform()->SetPosition({from.x, from.y, 0});
    coin->transform()->SetLocalScale({1, 1, 1});
    coin->SetActive(true);
    const Vector3 target =
        TotalScore ? TotalScore->transform()->position() : transform()->position();
    MoveTo(coin, target, kPointerCoinMove, Ease::OutQuad, [coin] { Object::Destroy(coin); });
    ShrinkAway(coin, kPointerCoinShrink, 0);
    // The credit does not wait for the flight: balance, texts and store are updated now, and the
    // landing only destroys the coin.
    WinScore += n;
    CurrentScore += n;
    SetText(TotalScore, CurrentScore);
    // The score panel is the balance the child sees during a game: it follows too.
    SetText(score, CurrentScore);
    SaveScore();
}

// Flies a coin between two world points. The balance grows by n right away, while targetText is a
// separate counter that goes up by 1 on landing whatever n is: "7" becomes "8" even for n = 5.
void CoinsManager::AddCoin(int n, Vector3 from, Vector3 to, Ref<engine::ui::Text> targetText) {
    GameObject* coin = MakeCoin(WorldCoinIcon, nullptr, true);
    coin->SetActive(false);
    coin->transform()->SetPosition({from.x, from.y, 0});
    coin->transform()->SetLocalScale({1, 1, 1});
    coin->SetActive(true);
    WinScore += n;
    CurrentScore += n;
    MoveTo(coin, to, kWorldCoinMove, Ease::OutQuad, [coin, targetText] {
        Object::Destroy(coin);
        // The text may be gone by the time the coin lands, so the captured Ref is tested here and
        // not at the start.
        if (!targetText) return;
        long long value = 0;
        // A counter that does not read as a number starts again from 0.
        if (!ParseInt(targetText->text(), value)) value = 0;
        targetText->SetText(std::to_string(value + 1));
    });
    ShrinkAway(coin, kWorldCoinShrink, 0);
    SetText(TotalScore, CurrentScore);
    SaveScore();
}

void CoinsManager::CollectAnimation2(int count, Ref<engine::core::Transform> to) {
    Vector3 target;
    if (to) {
        target = to->position();
    } else if (auto scoreText = GameObject::Find("ScoreTXT")) {
        target = scoreText->transform()->position();
    } else {
        Log::Error("Coins: no ScoreTXT in this scene, the coins fly to the coin balance");
        target = TotalScore ? TotalScore->transform()->position() : transform()->position();
    }
    // Set before the coroutine starts, so the panel and scene methods are already blocked when the
    // first coin is made.
    isAnimating = true;
    StartCoroutine(CollectRoutine(count, target));
}

// Creates all coins hidden and spreads them around this object, then launches them one by one
// toward target. A count of zero or less makes no coins and leaves the balance as it is.
Routine CoinsManager::CollectRoutine(int count, Vector3 target) {
    const int coins = std::clamp(count, 0, kBurstMaxCoins);
    // Refs instead of raw pointers, because the coroutine sleeps between launches and a coin may
    // be destroyed meanwhile.
    std::vector<Ref<GameObject>> flying;
    for (int i = 0; i < coins; ++i) {
        GameObject* coin = MakeCoin(CoinIcon, gameObject(), false);
        coin->SetActive(false);
        engine::core::Transform* t = coin->transform();
        t->SetLocalPosition({0, 0, 0});
        const Vector3 spread(static_cast<float>(engine::core::Random::Range(-200, 200)),
                             static_cast<float>(engine::core::Random::Range(-200, 200)), 0);
        TweenManager::Main()
            .To([t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); },
                spread, kBurstSpread)
            .SetTarget(t)
            .SetGuard(Ref<GameObject>(coin));
        flying.emplace_back(coin);
    }
    // Every coin is worth the same share; the last one carries what the division leaves, so the
    // burst adds exactly count (10 coins of 5 for 50).
    const int worth = coins > 0 ? count / coins : 0;
    for (int i = 0; i < coins; ++i) {
        // For 53 over 10 coins, worth is 5, nine coins carry 45 and the last one carries 53 - 45 =
        // 8.
        const int value = i + 1 == coins ? count - worth * (coins - 1) : worth;
        if (GameObject* coin = flying[static_cast<std::size_t>(i)].Get()) {
            coin->SetActive(true);
            m_inFlight += value;
            MoveTo(coin, target, kBurstMove, Ease::InBack, [this, coin, value] {
                m_inFlight -= value;
                // CurrentScore grows at launch, so coins still in the air are taken off for
                // display. From 100, with two coins of 5 launched and one landed, this is 110 - 5
                // = 105.
                const int shown = CurrentScore - m_inFlight;
                ScoreDisplays::Notify(shown);
                ShowBalance(shown);
                SoundManager::Play(Sound::CollectCoins);
                Object::Destroy(coin);
            });
            ShrinkAway(coin, engine::core::Random::Range(0.7f, 0.9f), kBurstShrinkDelay);
        }
        // Outside the check above on purpose of the total: a coin destroyed before its launch
        // still counts toward the balance.
        CurrentScore += value;
        co_await engine::core::WaitForSeconds(kBurstStep);
    }
    // One write for the whole burst, made after the last launch and its pause. Neither this nor
    // clearing isAnimating waits for the coins to land.
    SaveScore();
    isAnimating = false;
}

// ---- Panels ----

void CoinsManager::SetScale(GameObject* panel, float scale) {
    if (!panel) return;
    // A running open animation would overwrite the scale set on the next line.
    TweenManager::Main().KillByTarget(panel->transform());
    panel->transform()->SetLocalScale({scale, scale, 1});
    // A closed panel is also switched off, so its invisible buttons take no taps.
    if (scale <= 0.0f) panel->SetActive(false);
}

bool CoinsManager::IsFinalPanelOpen() const {
    // There is no separate open flag: OpenPanel grows the scale from 0 and SetScale with 0 closes,
    // so the scale tells the state.
    return FinalPanel && FinalPanel->transform()->localScale().x > 0.0f;
}

// Opens a panel from scale 0 and half a turn, growing and turning it upright together. Tweens left
// from an earlier opening are killed first so that two sets do not drive the same transform.
void CoinsManager::OpenPanel(GameObject* panel) {
    if (!panel) return;
    engine::core::Transform* t = panel->transform();
    TweenManager::Main().KillByTarget(t);
    // SetScale switches a closed panel off, so growing the scale alone would not bring it back.
    panel->SetActive(true);
    t->SetLocalScale({0, 0, 1});
    t->SetLocalEulerZ(180.0f);
    auto& tweens = TweenManager::Main();
    const Ref<GameObject> guard(panel);
    tweens
        .To([t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
            Vector3(1, 1, 1), kPanelOpen)
        .SetEase(Ease::OutBack)
        .SetTarget(t)
        .SetGuard(guard);
    tweens
        .To([t] { return t->localEulerZ(); }, [t](float z) { t->SetLocalEulerZ(z); }, 0.0f,
            kPanelOpen)
        .SetEase(Ease::OutBack)
        .SetTarget(t)
        .SetGuard(guard);
}

void CoinsManager::ShowScorePanel(bool show) {
    if (!ScorePanel) return;
    auto* rect = ScorePanel->GetComponent<engine::ui::RectTransform>();
    if (rect) {
        // Only x depends on the scene; the tween's target keeps the panel's current y.
        const float x = ActiveScene() == kJumpingScene ? 0.0f : 250.0f;
        TweenManager::Main()
            .To([rect] { return rect->anchoredPosition(); },
                [rect](Vector2 p) { rect->SetAnchoredPosition(p); },
                Vector2{x, rect->anchoredPosition().y}, 0.01f)
            .SetTarget(rect)
            .SetGuard(Ref<GameObject>(ScorePanel.Get()));
    }
    ScorePanel->SetActive(show);
}

void CoinsManager::ShowCoinsPanel() {
    // The final panel has priority: while it is open, a sale that falls short opens nothing.
    if (IsFinalPanelOpen()) return;
    if (ActiveScene() == kColoringScene) ShowScorePanel(true);
    SoundManager::Play(Sound::Click);
    ShowBalance(CurrentScore);
    if (ParentPanel) ParentPanel->SetActive(true);
    OpenPanel(GetCoinsPanel.Get());
}

void CoinsManager::ShowPanel2() {
    DisablePanel::OpenBehindGate(
        [] {
            // The lambda captures nothing and looks the manager up when it runs, so it cannot hold
            // a pointer to one that has been destroyed.
            if (instance) instance->ShowCoinsPanel();
        },
        "the coin panel");
}

void CoinsManager::ShowFinalPanel() {
    SoundManager::Play(Sound::Win);
    if (ParentPanel) ParentPanel->SetActive(true);
    SetText(WinScoreText, WinScore);
    OpenPanel(FinalPanel.Get());
}

void CoinsManager::CloseGetScorePanel() {
    if (isAnimating) return;
    SoundManager::Play(Sound::Close);
    SetScale(GetCoinsPanel.Get(), 0);
    if (ParentPanel) ParentPanel->SetActive(false);
    // Undoes the ShowScorePanel(true) that ShowCoinsPanel makes in this scene; in other scenes the
    // score panel is left alone.
    if (ActiveScene() == kColoringScene && ScorePanel) ScorePanel->SetActive(false);
}

void CoinsManager::BackToHome() {
    // StopAllCoroutines below would cut a burst off before its SaveScore and leave isAnimating
    // set, so leaving has to wait for the burst to finish.
    if (isAnimating) return;
    SoundManager::Play(Sound::Close);
    SetScale(FinalPanel.Get(), 0);
    if (ParentPanel) ParentPanel->SetActive(false);
    if (ScorePanel) ScorePanel->SetActive(false);
    StopAllCoroutines();
    CancelInvoke();
    WinScore = 0;
    SwitchScene(SceneNames::Home);
}

// Closes both panels without a sound and without testing isAnimating; ReplayMiniGame and
// PlayMiniGame test it before calling.
void CoinsManager::ClosePanels() {
    SetScale(GetCoinsPanel.Get(), 0);
    SetScale(FinalPanel.Get(), 0);
    if (ParentPanel) ParentPanel->SetActive(false);
}

void CoinsManager::ReplayMiniGame() {
    if (isAnimating) return;
    ClosePanels();
    // WinScore counts one game's winnings for the final panel, so a replay starts from 0 while
    // CurrentScore keeps what was earned.
    WinScore = 0;
    if (ReplayGame) ReplayGame();
}

// In the coloring scene a set backToGame hook replaces the scene switch. Otherwise the scene is
// switched, unless sceneName is already active, in which case only the panels close.
void CoinsManager::PlayMiniGame(const std::string& sceneName,
                                const std::function<void()>& backToGame) {
    if (isAnimating) return;
    ClosePanels();
    const std::string scene = ActiveScene();
    if (scene == kColoringScene && backToGame) {
        backToGame();
    } else if (scene != sceneName) {
        SwitchScene(sceneName);
    }
}

void CoinsManager::PlayMiniGame1() { PlayMiniGame(kShadowScene, BackToMiniGame1); }

void CoinsManager::PlayMiniGame2() { PlayMiniGame(kJumpingScene, BackToMiniGame2); }

}  // namespace colorwood
