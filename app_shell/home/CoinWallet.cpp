/*
 * Defines the wallet's shared hooks, which start empty; calling an empty one throws, so callers
 * must test it first.
 */
#include "app_shell/home/CoinWallet.h"

namespace colorwood {

std::function<void(int, std::function<void()>)> CoinWallet::Show;
std::function<void()> CoinWallet::ShowCoinsPanel;
std::function<void(bool)> CoinWallet::ShowScorePanel;

void CoinWallet::Reset() {
    Show = nullptr;
    ShowCoinsPanel = nullptr;
    ShowScorePanel = nullptr;
}

}  // namespace colorwood
