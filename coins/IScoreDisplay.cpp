#include "coins/IScoreDisplay.h"

#include <algorithm>

namespace colorwood {

std::vector<IScoreDisplay*>& ScoreDisplays::List() {
    static std::vector<IScoreDisplay*> displays;
    return displays;
}

void ScoreDisplays::Add(IScoreDisplay* display) {
    auto& list = List();
    if (display && std::find(list.begin(), list.end(), display) == list.end())
        list.push_back(display);
}

void ScoreDisplays::Remove(IScoreDisplay* display) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), display), list.end());
}

void ScoreDisplays::Notify(int score) {
    // A copy, so a display that adds or removes displays while it is told cannot invalidate the
    // walk; one removed meanwhile is skipped.
    const std::vector<IScoreDisplay*> snapshot = List();
    for (IScoreDisplay* display : snapshot) {
        const auto& live = List();
        if (std::find(live.begin(), live.end(), display) != live.end()) display->UpdateScore(score);
    }
}

int ScoreDisplays::Count() { return static_cast<int>(List().size()); }

}  // namespace colorwood
