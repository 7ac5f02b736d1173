#pragma once

#include <functional>

namespace colorwood {

// What the home screen asks of the coin wallet: selling a page, opening the coin panel and
// hiding the score panel. The wallet is an app-lifetime object of its own layer; it fills these
// when it wakes, so the page grid works (and refuses every sale, logged) in a run without one.
struct CoinWallet {
    // Sells an item of price coins: with enough coins it takes them and runs paid; with too few
    // it opens the coin panel and paid never runs.
    static std::function<void(int price, std::function<void()> paid)> Show;
    // Opens the coin panel (the caller has passed the parental gate).
    static std::function<void()> ShowCoinsPanel;
    // Shows or hides the small score panel of the game scenes.
    static std::function<void(bool show)> ShowScorePanel;
    // The balance shown before the wallet has ever stored one ("Score" absent).
    static constexpr int kStarScore = 100;
    // Empties every hook (tests start each case afresh).
    static void Reset();
};

}  // namespace colorwood
