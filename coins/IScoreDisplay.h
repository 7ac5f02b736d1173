#pragma once

#include <vector>

namespace colorwood {

// A balance text of the open scene, told by the wallet when the balance changes (the home
// screen's, the coloring book's, the by-number screens', the connect-fruit game's and the glow
// gallery's controllers). The wallet cannot include the scenes, so each controller registers
// itself with ScoreDisplays while it lives.
class IScoreDisplay {
public:
    virtual ~IScoreDisplay() = default;
    // Writes score (coins, >= 0) in decimal into the scene's own balance text.
    virtual void UpdateScore(int score) = 0;
};

// The displays present now. A controller calls Add when it is created and Remove before it is
// destroyed; both may be called from inside UpdateScore. Main thread only.
class ScoreDisplays {
public:
    static void Add(IScoreDisplay* display);
    static void Remove(IScoreDisplay* display);
    // Tells every present display score, in the order they were added.
    static void Notify(int score);
    static int Count();

private:
    static std::vector<IScoreDisplay*>& List();
};

}  // namespace colorwood
