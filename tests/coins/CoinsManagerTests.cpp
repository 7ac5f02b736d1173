/*
 * Drives the coin wallet in a headless app and compares its balance, the stored "Score", the texts
 * and the panels after each action. Tests mostly store "Score" before Start(), since the wallet
 * reads it when it is made, and then run simulated time until coins and panels have finished
 * moving. Show sells: it takes the price and runs the caller's callback, or opens the coin panel
 * when the balance is too low. CollectAnimation2 pays out a burst in steps. The CoinsCrash tests
 * rebuild the app on a prepared or frozen store file to check that a sale ends up whole or not
 * made.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "platform/io/FileFaults.h"
#include "tests/coins/CoinsFixture.h"

namespace colorwood::testing_coins {
namespace {

namespace fs = std::filesystem;
using engine::core::GameObject;
using engine::io::FileFaults;
using engine::prefs::Prefs;

TEST_F(CoinsTest, FirstStartGivesTheStartingBalanceToTheStoreAndEveryText) {
    CoinsManager* wallet = Start();
    ASSERT_EQ(CoinsManager::instance.Get(), wallet);
    EXPECT_EQ(wallet->CurrentScore, wallet->StarScore);
    // StoredScore() gives -1 for a missing key, so this also proves that the starting balance was
    // written. Comparing with StarScore keeps the test valid when that amount changes.
    EXPECT_EQ(StoredScore(), wallet->StarScore);
    EXPECT_EQ(wallet->score->text(), std::to_string(wallet->StarScore));
    EXPECT_EQ(wallet->TotalScore->text(), std::to_string(wallet->StarScore));
}

TEST_F(CoinsTest, AStoredBalanceWinsOverTheStartingOne) {
    Prefs::SetInt("Score", 7);
    CoinsManager* wallet = Start();
    EXPECT_EQ(wallet->CurrentScore, 7);
    EXPECT_EQ(wallet->TotalScore->text(), "7");
}

// A stored balance out of range or of another type is logged once and read clamped, by the
// wallet and by every screen that asks for the stored balance.
TEST_F(CoinsTest, ABadStoredBalanceIsClampedAndLoggedOnce) {
    // Holds raw JSON text, because SetInt could not store a wrong type. A number out of range goes
    // to the nearest limit, so -5 reads as 0 and 1e308 as 2147483647, while a string or null reads
    // as 0.
    struct Case {
        const char* json;
        int balance;
    };
    for (const Case c : {Case{"-5", 0}, Case{"1e308", 2147483647}, Case{"\"abc\"", 0},
                         Case{"null", 0}, Case{"12", 12}}) {
        SCOPED_TRACE(c.json);
        // The file is replaced while no app is running; the app built below then reads the new
        // text when it starts.
        backend.reset();
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data" / "prefs.json") << "{\"Score\": " << c.json << "}";
        engine::RuntimeSettings settings;
        settings.dataDir = dir.string();
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        // Each case counts its own messages, so those of the case before have to go.
        log.Clear();
        CoinsManager* wallet = Start();
        EXPECT_EQ(wallet->CurrentScore, c.balance);
        EXPECT_EQ(wallet->TotalScore->text(), std::to_string(c.balance));
        EXPECT_EQ(CoinsManager::StoredBalance(), c.balance);
        // The valid 12 logs nothing. For the others one message is expected although the balance
        // is read more than once, by the wallet and by StoredBalance().
        EXPECT_EQ(log.Count("\"Score\" holds"), c.balance == 12 ? 0u : 1u);
    }
}

// Sales: price against balance, what runs and what is stored.
struct SaleCase {
    // The expected outcome is that a sale happens when the price is at most the balance, equality
    // included.
    int balance;
    int price;
    bool sold;
};

class CoinsSale : public CoinsTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(CoinsSale, SellsOnlyWhenTheBalanceCoversThePrice) {
    const SaleCase c = GetParam();
    Prefs::SetInt("Score", c.balance);
    CoinsManager* wallet = Start();
    RecordingDisplay display;
    int runs = 0;
    // The callback does what a buyer's screen would do: it records the unlocked page while the
    // sale is being made.
    wallet->Show(c.price, [&] {
        ++runs;
        UnlockRegistry::Append("UnlockedList", UnlockRegistry::PageEntry(0, 3));
    });
    // Gives the coin panel time to reach full size, so its scale below reads 1 and not a value on
    // the way.
    backend->RunSeconds(0.5);
    const int expected = c.sold ? c.balance - c.price : c.balance;
    EXPECT_EQ(runs, c.sold ? 1 : 0);
    EXPECT_EQ(wallet->CurrentScore, expected);
    EXPECT_EQ(StoredScore(), expected);
    // Page 3 of index 0 becomes "0_image_3|"; the bar closes the entry so that the next one can
    // follow directly.
    EXPECT_EQ(Prefs::GetString("UnlockedList"), c.sold ? "0_image_3|" : "");
    // A sale tells the scene's display once, with the new balance. A refusal tells it nothing.
    EXPECT_EQ(display.told, c.sold ? std::vector<int>{expected} : std::vector<int>{});
    // Too few coins opens the coin panel instead.
    EXPECT_EQ(Active("ParentPanel"), !c.sold);
    EXPECT_NEAR(ScaleX("GetCoinsPanel"), c.sold ? 0.0f : 1.0f, 1e-4f);
    // The record of a sale in progress must not outlive Show, whether the sale was made or
    // refused.
    EXPECT_FALSE(Prefs::HasKey(CoinsManager::kPendingSaleKey));
}

// The pairs sit on the limits: 30 for 30 just sells, 29 for 30 is one short, and a price of 0
// sells even with no coins.
INSTANTIATE_TEST_SUITE_P(Prices, CoinsSale,
                         ::testing::Values(SaleCase{30, 30, true}, SaleCase{30, 10, true},
                                           SaleCase{29, 30, false}, SaleCase{0, 1, false},
                                           SaleCase{0, 0, true}),
                         [](const ::testing::TestParamInfo<SaleCase>& info) {
                             // Builds names such as Balance30Price10. They must be unique within
                             // the suite and made of letters, digits or underscores.
                             return "Balance" + std::to_string(info.param.balance) + "Price" +
                                    std::to_string(info.param.price);
                         });

// The balance goes from 5, where the price of 10 is refused, to 0 after paying 5, and stays there
// for the free sale. The callback of that last sale has run by the time Show returns.
TEST_F(CoinsTest, ShowReplacesTheCallbackOfAnEarlierRefusedSale) {
    Prefs::SetInt("Score", 5);
    CoinsManager* wallet = Start();
    int first = 0, second = 0;
    wallet->Show(10, [&] { ++first; });
    wallet->CloseGetScorePanel();
    wallet->Show(5);  // no callback: the refused one must not run now
    wallet->Show(0, [&] { ++second; });
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(wallet->CurrentScore, 0);
}

TEST_F(CoinsTest, TwoSalesAppendEntriesInOrderWithTheirPrefixes) {
    Prefs::SetInt("Score", 50);
    CoinsManager* wallet = Start();
    wallet->Show(10,
                 [] { UnlockRegistry::Append("UnlockedList", UnlockRegistry::PageEntry(0, 3)); });
    wallet->Show(10,
                 [] { UnlockRegistry::Append("UnlockedList", UnlockRegistry::ColorEntry(12)); });
    // New entries go to the end of the list, so their order is the order of the sales, and two
    // prices of 10 take 50 down to 30.
    EXPECT_EQ(Prefs::GetString("UnlockedList"), "0_image_3|Color_12|");
    EXPECT_EQ(StoredScore(), 30);
}

// A burst of 50 from a completed by-number picture.
TEST_F(CoinsTest, FiftyCoinsArriveInTenStepsOfFiveAndAreStoredAfterTheLastStarts) {
    Prefs::SetInt("Score", 0);
    CoinsManager* wallet = Start();
    RecordingDisplay display;
    wallet->CollectAnimation2(50);
    EXPECT_TRUE(wallet->isAnimating);
    // The tenth coin starts 0.9 s in; 0.1 s later "Score" holds the whole balance.
    backend->RunSeconds(0.95);
    EXPECT_TRUE(wallet->isAnimating);
    // Brings the clock to 1.05 s, past the 1.0 s at which the balance is stored and the animation
    // flag drops.
    backend->RunSeconds(0.1);
    EXPECT_EQ(StoredScore(), 50);
    EXPECT_FALSE(wallet->isAnimating);
    // Leaves time for the last coins to arrive before the display and the coin objects are
    // checked.
    backend->RunSeconds(1.0);
    std::vector<int> steps;
    // The display receives running balances, 5, 10, 15 up to 50, and not the amount of each step.
    for (int i = 1; i <= 10; ++i) steps.push_back(5 * i);
    EXPECT_EQ(display.told, steps);
    EXPECT_EQ(wallet->TotalScore->text(), "50");
    EXPECT_EQ(wallet->CurrentScore, 50);
    EXPECT_EQ(GameObject::FindIncludingInactive("CoinsManager/Coin"), nullptr)
        << "every coin is gone once it arrived";
}

TEST_F(CoinsTest, ABurstOfLessThanTenCoinsStillAddsItsWholeCount) {
    Prefs::SetInt("Score", 1);
    CoinsManager* wallet = Start();
    RecordingDisplay display;
    wallet->CollectAnimation2(5);
    backend->RunSeconds(2.0);
    // Five coins make five steps of one, starting from the stored 1.
    EXPECT_EQ(display.told, (std::vector<int>{2, 3, 4, 5, 6}));
    // Thirteen cannot be split into ten equal steps, so this shows that the remainder is paid too:
    // 6 + 13 = 19.
    wallet->CollectAnimation2(13);
    backend->RunSeconds(2.0);
    EXPECT_EQ(StoredScore(), 19);
    EXPECT_EQ(display.told.back(), 19);
}

TEST_F(CoinsTest, PanelButtonsWaitForTheBurstToEnd) {
    CoinsManager* wallet = Start();
    wallet->ShowCoinsPanel();
    backend->RunSeconds(0.5);
    wallet->CollectAnimation2(50);
    // Ignored while the burst runs; the panel must still be open afterwards.
    wallet->CloseGetScorePanel();
    EXPECT_TRUE(Active("ParentPanel"));
    // Longer than the 1.0 s a burst of ten steps takes, so closing is allowed again.
    backend->RunSeconds(1.2);
    wallet->CloseGetScorePanel();
    EXPECT_FALSE(Active("ParentPanel"));
    // Exactly 0 right after the call: closing sets the scale at once and does not animate it.
    EXPECT_EQ(ScaleX("GetCoinsPanel"), 0.0f);
}

TEST_F(CoinsTest, ABurstWithoutTargetOrScoreTextIsLoggedAndStillPays) {
    Prefs::SetInt("Score", 0);
    CoinsManager* wallet = Start();
    engine::core::Object::Destroy(GameObject::Find("ScoreTXT").Get());
    // Destroying an object takes effect in the frame, and without this one the burst could still
    // find its target.
    backend->RunFrames(1);
    wallet->CollectAnimation2(20);
    backend->RunSeconds(2.0);
    EXPECT_TRUE(log.Contains("no ScoreTXT"));
    // Payment does not depend on a place for the coins to fly to, so the full 20 must be stored.
    EXPECT_EQ(StoredScore(), 20);
}

TEST_F(CoinsTest, PointerCoinsCountIntoWinScoreUntilTheChildGoesHome) {
    Prefs::SetInt("Score", 10);
    CoinsManager* wallet = Start();
    RecordingDisplay display;
    for (int i = 0; i < 3; ++i) wallet->AddCoin(1);
    // Coins won in a game count twice: in WinScore for the round and in the balance, which is
    // stored at once and does not wait for the coin to land.
    EXPECT_EQ(wallet->WinScore, 3);
    EXPECT_EQ(StoredScore(), 13);
    EXPECT_EQ(wallet->TotalScore->text(), "13");
    EXPECT_EQ(wallet->score->text(), "13") << "the score panel a game shows follows";
    EXPECT_TRUE(display.told.empty()) << "a single coin tells only the wallet's own panels";
    // Lets the flying coins finish, so none is left under the wallet.
    backend->RunSeconds(1.0);
    EXPECT_EQ(GameObject::FindIncludingInactive("CoinsManager/Coin"), nullptr);
    wallet->ShowFinalPanel();
    backend->RunSeconds(0.5);
    EXPECT_EQ(wallet->WinScoreText->text(), "3");
    // A new round clears the winnings shown on the final panel but not the balance they were added
    // to.
    wallet->ReplayMiniGame();
    EXPECT_EQ(wallet->WinScore, 0);
    EXPECT_EQ(StoredScore(), 13);
}

TEST_F(CoinsTest, AWorldCoinCountsUpItsTargetTextOnArrival) {
    Prefs::SetInt("Score", 0);
    CoinsManager* wallet = Start();
    auto* counter = engine::ui::RectTransform::Create("Counter")
                        ->gameObject()
                        ->AddComponent<engine::ui::Text>();
    counter->SetText("4");
    wallet->AddCoin(1, {0, 0, 0}, {100, 200, 0}, engine::core::Ref<engine::ui::Text>(counter));
    EXPECT_EQ(StoredScore(), 1);
    // The wallet has the coin already, but the target text waits for the flight to end.
    EXPECT_EQ(counter->text(), "4");
    backend->RunSeconds(1.0);
    EXPECT_EQ(counter->text(), "5");
    // Text that is not a number counts as 0, so the arriving coin makes it "1".
    counter->SetText("lots");
    wallet->AddCoin(1, {0, 0, 0}, {100, 200, 0}, engine::core::Ref<engine::ui::Text>(counter));
    backend->RunSeconds(1.0);
    EXPECT_EQ(counter->text(), "1");
    EXPECT_EQ(wallet->WinScore, 2);
    EXPECT_EQ(GameObject::FindIncludingInactive("WorldCoin"), nullptr);
}

TEST_F(CoinsTest, TheCoinPanelDoesNotOpenOverTheFinalPanel) {
    Prefs::SetInt("Score", 0);
    CoinsManager* wallet = Start();
    wallet->ShowFinalPanel();
    backend->RunSeconds(0.5);
    ASSERT_TRUE(wallet->IsFinalPanelOpen());
    // With no coins this sale is refused, which would normally open the coin panel. The open final
    // panel has to block that path as well as the direct call below.
    wallet->Show(10);
    wallet->ShowCoinsPanel();
    backend->RunSeconds(0.5);
    EXPECT_EQ(ScaleX("GetCoinsPanel"), 0.0f);
    EXPECT_NEAR(ScaleX("FinalPanel"), 1.0f, 1e-4f);
}

TEST_F(CoinsTest, TheCoinPanelGrowsUprightAndItsCloseButtonClosesIt) {
    CoinsManager* wallet = Start();
    wallet->ShowCoinsPanel();
    auto panel = GameObject::FindIncludingInactive("GetCoinsPanel");
    ASSERT_TRUE(panel);
    // A moment inside the opening animation: the scale lies between 0 and 1 and the panel is still
    // tilted. After another 0.4 s it is full size and upright.
    backend->RunSeconds(0.1);
    const float growing = panel->transform()->localScale().x;
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 1.0f);
    EXPECT_GT(panel->transform()->localEulerZ(), 1.0f);
    backend->RunSeconds(0.4);
    EXPECT_NEAR(panel->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(panel->transform()->localEulerZ(), 0.0f, 1e-3f);
    ASSERT_TRUE(backend->Tap("CloseGetScorePanel"));
    EXPECT_FALSE(Active("ParentPanel"));
    EXPECT_EQ(ScaleX("GetCoinsPanel"), 0.0f);
}

TEST_F(CoinsTest, InTheColoringBookTheCoinPanelBringsTheScorePanel) {
    CoinsManager* wallet = Start("Coloring");
    EXPECT_FALSE(Active("ScorePanel"));
    wallet->ShowCoinsPanel();
    EXPECT_TRUE(Active("ScorePanel"));
    backend->RunSeconds(0.5);
    wallet->CloseGetScorePanel();
    // Closing the coin panel takes the score panel away again, since it was not showing before.
    EXPECT_FALSE(Active("ScorePanel"));
}

TEST_F(CoinsTest, TheScorePanelSitsAtZeroOnlyInTheJumpingGame) {
    for (const char* scene : {"Zadid Ororid", "Game 2"}) {
        // The wallet outlives a scene switch, so the second round finds the one made in the first
        // and must not make another.
        CoinsManager* wallet = CoinsManager::instance ? CoinsManager::instance.Get() : Start(scene);
        engine::core::SceneManager::LoadScene(scene);
        backend->RunFrames(1);
        wallet->ShowScorePanel(true);
        backend->RunSeconds(0.1);
        auto* rect = GameObject::FindIncludingInactive("ScorePanel")
                         ->GetComponent<engine::ui::RectTransform>();
        // The horizontal position depends on the active scene: 0 in "Zadid Ororid" and 250 in
        // "Game 2".
        EXPECT_EQ(rect->anchoredPosition().x, std::string(scene) == "Zadid Ororid" ? 0.0f : 250.0f)
            << scene;
        EXPECT_TRUE(Active("ScorePanel"));
        wallet->ShowScorePanel(false);
        EXPECT_FALSE(Active("ScorePanel"));
    }
}

// Where the game buttons lead, from each scene.
struct RouteCase {
    // A start scene, the button pressed there and the scene expected afterwards. From "Coloring"
    // the last value is not read, because leaving goes through the callbacks and the scene stays
    // active.
    const char* from;
    int button;  // 1 or 2
    const char* to;
};

class CoinsRoute : public CoinsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(CoinsRoute, GameButtonsSwitchToTheirGameUnlessItRuns) {
    const RouteCase c = GetParam();
    CoinsManager* wallet = Start(c.from);
    wallet->ShowCoinsPanel();
    backend->RunSeconds(0.5);
    // Records which callback ran: 0 for none, otherwise the number of the button.
    int leftColoring = 0;
    wallet->BackToMiniGame1 = [&] { leftColoring = 1; };
    wallet->BackToMiniGame2 = [&] { leftColoring = 2; };
    ASSERT_TRUE(backend->Tap(c.button == 1 ? "PlayMiniGame1" : "PlayMiniGame2"));
    // Gives the scene switch frames in which to happen, since the active scene is checked right
    // after.
    backend->RunSeconds(0.5);
    EXPECT_FALSE(Active("ParentPanel"));
    EXPECT_EQ(ScaleX("GetCoinsPanel"), 0.0f);
    if (std::string(c.from) == "Coloring") {
        EXPECT_EQ(leftColoring, c.button) << "the coloring book leaves through its own operation";
        EXPECT_EQ(engine::core::SceneManager::GetActiveScene().name(), "Coloring");
    } else {
        EXPECT_EQ(leftColoring, 0);
        EXPECT_EQ(engine::core::SceneManager::GetActiveScene().name(), c.to);
    }
}

// Covers both buttons from the home scene, each game pressing its own button, where the scene must
// stay the same, and both ways out of the coloring book.
INSTANTIATE_TEST_SUITE_P(Routes, CoinsRoute,
                         ::testing::Values(RouteCase{"Game", 1, "Game 2"},
                                           RouteCase{"Game", 2, "Zadid Ororid"},
                                           RouteCase{"Game 2", 1, "Game 2"},
                                           RouteCase{"Zadid Ororid", 2, "Zadid Ororid"},
                                           RouteCase{"Coloring", 1, ""},
                                           RouteCase{"Coloring", 2, ""}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                             std::string name = std::string(info.param.from) + "Button" +
                                                std::to_string(info.param.button);
                             // A test name may not contain spaces, so "Zadid Ororid" with button 2
                             // becomes ZadidOroridButton2.
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

TEST_F(CoinsTest, BackToHomeClearsTheWinningsAndGoesHome) {
    CoinsManager* wallet = Start("Game 2");
    // Gives the round some winnings, so that clearing WinScore can be seen.
    wallet->AddCoin(2);
    wallet->ShowScorePanel(true);
    wallet->ShowFinalPanel();
    backend->RunSeconds(0.5);
    ASSERT_TRUE(backend->Tap("BackToHome"));
    backend->RunSeconds(0.5);
    EXPECT_EQ(wallet->WinScore, 0);
    EXPECT_FALSE(wallet->IsFinalPanelOpen());
    EXPECT_FALSE(Active("ParentPanel"));
    EXPECT_FALSE(Active("ScorePanel"));
    EXPECT_EQ(engine::core::SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(CoinsTest, ASecondWalletDestroysItselfAndTheFirstKeepsItsBalance) {
    Prefs::SetInt("Score", 40);
    CoinsManager* first = Start();
    // A sale without a callback simply charges the price: 40 - 15 = 25. The changed balance would
    // show if the second wallet took over or reset the first.
    first->Show(15);
    CoinsManager::Create();
    backend->RunFrames(2);
    EXPECT_EQ(CoinsManager::instance.Get(), first);
    EXPECT_EQ(first->CurrentScore, 25);
    int wallets = 0;
    // Loading a scene removes the objects of the scene before it, and the wallet must not be among
    // them.
    for (const char* scene : {"CoinsTest", "Game"}) {
        engine::core::SceneManager::LoadScene(scene);
        backend->RunFrames(2);
    }
    EXPECT_EQ(CoinsManager::instance.Get(), first) << "the wallet survives scene switches";
    if (GameObject::FindIncludingInactive("CoinsManager")) ++wallets;
    EXPECT_EQ(wallets, 1);
    first->ShowCoinsPanel();
    EXPECT_EQ(first->TotalScore->text(), "25");
}

// A sale cut short by the end of the app: the store is copied at the moments between its writes
// and the app is reopened on each copy.
class CoinsCrash : public CoinsTest {
protected:
    // Copies the file as it is on disk at this moment. The copy lies in the test's data folder, so
    // TearDown removes it too.
    fs::path Snapshot(const std::string& name) {
        const fs::path copy = dir / name;
        fs::copy_file(Prefs::Current().Path(), copy, fs::copy_options::overwrite_existing);
        return copy;
    }
    // Ends this run and starts a new one on what the data folder holds now.
    CoinsManager* ReopenAsIs() {
        // The old app has to end before another is built on the same folder. Wallet pointers from
        // before the call are invalid afterwards, so callers take the returned one.
        backend.reset();
        engine::RuntimeSettings settings;
        settings.width = 540;
        settings.height = 960;
        settings.dataDir = dir.string();
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        return Start();
    }
    static void WriteFile(const fs::path& path, const std::string& text) {
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // on disk before an app is started on it.
        std::ofstream(path, std::ios::binary) << text;
    }
    void TearDown() override {
        // Comes first so that a test that ended early with a fault still armed does not affect the
        // cleanup or later tests.
        FileFaults::Disarm();
        CoinsTest::TearDown();
    }
    // Ends this run and starts a new one on the stored copy.
    CoinsManager* Reopen(const fs::path& copy) {
        // Asked for before the app ends, because the current store belongs to the running app.
        const fs::path store = Prefs::Current().Path();
        backend.reset();
        // Happens between the two runs, so whatever the old run wrote while ending is replaced,
        // and the new run reads nothing but the copy.
        fs::copy_file(copy, store, fs::copy_options::overwrite_existing);
        engine::RuntimeSettings settings;
        settings.width = 540;
        settings.height = 960;
        settings.dataDir = dir.string();
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        return Start();
    }
};

// The file layer freezes the disk at the nth write of a sale, as a kill there would leave it,
// for every n until the sale runs through; each reopening finds the sale made or not made.
TEST_F(CoinsCrash, AKillAtEveryWriteOfASaleLeavesItPaidAndUnlockedOrNeither) {
    int struck = 0;
    // Has no upper limit: the loop ends at the first n that the sale does not reach. With one
    // write per sale, n = 1 strikes and n = 2 lets it finish.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        // Each round is a fresh app on fresh saved data (a wallet lives as long as its app).
        backend.reset();
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        WriteFile(dir / "data" / "prefs.json", R"({"Score": 30, "UnlockedList": "Color_1|"})");
        CoinsManager* wallet = ReopenAsIs();
        // Armed after the wallet has started, so the renames counted are those of the sale and not
        // those of the start.
        FileFaults::Arm(FileFaults::Point::Rename, n, FileFaults::Fault::Freeze);
        wallet->Show(
            20, [] { UnlockRegistry::Append("UnlockedList", UnlockRegistry::PageEntry(0, 3)); });
        // Read before Disarm, which ends the fault.
        const bool killed = FileFaults::Frozen();
        FileFaults::Disarm();
        wallet = ReopenAsIs();
        const std::string list = Prefs::GetString("UnlockedList");
        const bool paid = wallet->CurrentScore == 10 && StoredScore() == 10;
        const bool unlocked = list == "Color_1|0_image_3|";
        // Accepts two states: 10 coins with both entries, or 30 coins with just the old entry. A
        // price paid without the page, or a page without its price, fails.
        EXPECT_TRUE((paid && unlocked) || (!unlocked && list == "Color_1|" && StoredScore() == 30))
            << "score " << StoredScore() << ", list " << list;
        EXPECT_FALSE(Prefs::HasKey(CoinsManager::kPendingSaleKey));
        if (!killed) break;
        ++struck;
        EXPECT_FALSE(paid) << "the kill came before the sale's one write";
    }
    EXPECT_EQ(struck, 1) << "a sale is one write";
}

// A record left by a kill between the two writes of a sale of an earlier version, recovered
// with a kill at every write of the recovery: each start either completes the recovery or
// leaves the record for the next one, and the end state is paid and unlocked, or neither.
TEST_F(CoinsCrash, AKillAtEveryWriteOfTheRecoveryLeavesItForTheNextStart) {
    // Both cases start with a balance of 70 and the same record, whose first two numbers are the
    // balances to choose between. Without the entry the recovery goes back to 100, and with it the
    // 70 stays.
    struct Case {
        const char* list;
        int balance;  // after the recovery
    };
    // Refunded when the entry never landed; completed when it did.
    for (const Case c : {Case{"", 100}, Case{"0_image_7|", 70}}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string("list \"") + c.list + "\", killed at write " +
                         std::to_string(n));
            backend.reset();
            std::string state =
                "{\"Score\":70,\"SoundStatut\":\"False\",\"WelcomeParent\":1,"
                "\"PendingSale\":\"100;70;0;0;0\"";
            if (*c.list != '\0') state += std::string(",\"UnlockedList\":\"") + c.list + "\"";
            fs::create_directories(dir / "data");
            WriteFile(dir / "data" / "prefs.json", state + "}");
            // Armed before the app is opened because the recovery runs while the wallet starts.
            FileFaults::Arm(FileFaults::Point::Rename, n, FileFaults::Fault::Freeze);
            CoinsManager* wallet = ReopenAsIs();
            const bool killed = FileFaults::Frozen();
            FileFaults::Disarm();
            if (killed) {
                // After a kill either the record is still there for another try or the balance is
                // settled already. With neither, the next start could not put it right.
                EXPECT_TRUE(Prefs::HasKey(CoinsManager::kPendingSaleKey) ||
                            StoredScore() == c.balance);
            }
            // Starts once more without a fault. After a kill this run has to finish the work; in
            // the last round it shows that another start changes nothing.
            wallet = ReopenAsIs();
            EXPECT_EQ(wallet->CurrentScore, c.balance);
            EXPECT_EQ(StoredScore(), c.balance);
            EXPECT_EQ(Prefs::GetString("UnlockedList"), c.list);
            EXPECT_FALSE(Prefs::HasKey(CoinsManager::kPendingSaleKey));
            if (!killed) break;
        }
    }
}

TEST_F(CoinsCrash, AnUnreadableSaleRecordIsDroppedAndTheBalanceKept) {
    // Among the records are some with too few or too many fields where five are expected, letters
    // in place of numbers, a negative balance and a number too large for an int.
    for (const char* record :
         {"", "12", "a;b;c;d;e", "5;3;0;0", "5;3;0;0;0;9", "-4;2;0;0;0", "99999999999;0;0;0;0"}) {
        Prefs::SetInt("Score", 8);
        Prefs::SetString(CoinsManager::kPendingSaleKey, record);
        // Sends the record through the file and a new start, since that is when the wallet looks
        // for one.
        CoinsManager* wallet = Reopen(Snapshot("record.json"));
        EXPECT_EQ(wallet->CurrentScore, 8) << record;
        EXPECT_FALSE(Prefs::HasKey(CoinsManager::kPendingSaleKey)) << record;
        EXPECT_TRUE(log.Contains("unreadable pending sale")) << record;
    }
}

}  // namespace
}  // namespace colorwood::testing_coins
