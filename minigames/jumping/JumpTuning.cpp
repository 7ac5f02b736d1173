#include "minigames/jumping/JumpTuning.h"

#include <cmath>

namespace colorwood {

namespace {

bool Overlap(const engine::core::Rect& a, const engine::core::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

}  // namespace

float JumpTuning::FirstRowAbove() const {
    return R - (obstaclePicture.y * 0.5f + playerBox.y * 0.5f) - gapUnderFirstRow;
}

engine::core::Rect JumpTuning::StripAt(engine::core::Vector2 c) const {
    const float top = c.y + obstaclePicture.y * 0.5f;
    return {c.x - strip.x * 0.5f, top, strip.x, strip.y};
}

engine::core::Rect JumpTuning::PlayerBoxAt(engine::core::Vector2 c) const {
    return {c.x - playerBox.x * 0.5f, c.y - playerBox.y * 0.5f, playerBox.x, playerBox.y};
}

std::vector<std::string> JumpTuning::Problems() const {
    std::vector<std::string> problems;
    if (!(S > 0.0f) || !(R > 0.0f) || !(duration > 0.0f) || !(jumpPower > 0.0f)) {
        problems.push_back("spacing, jump height and duration must be above 0");
        return problems;
    }
    // At rest after a jump the platform the character landed on is right under it: its row's
    // centre is one row below the first row's place.
    const engine::core::Vector2 rest{0.0f, 0.0f};
    const engine::core::Vector2 under{0.0f, FirstRowAbove() - R};
    const engine::core::Rect box = PlayerBoxAt(rest);
    if (!Overlap(box, StripAt(under)))
        problems.push_back("the character at rest does not touch the strip it stands on");
    // Its neighbours in the same row, and the platforms one row up, half a spacing aside.
    for (const engine::core::Vector2 other :
         {engine::core::Vector2{S, under.y}, engine::core::Vector2{-S, under.y},
          engine::core::Vector2{S * 0.5f, under.y + R}, engine::core::Vector2{-S * 0.5f, under.y + R}}) {
        if (Overlap(box, StripAt(other)))
            problems.push_back("the character at rest touches a platform it does not stand on");
    }
    // The strip reaches the character's box from above only: its top is below the box's top.
    if (StripAt(under).yMax() >= box.yMax())
        problems.push_back("a strip reaches over the character's head");
    if (strip.x >= S * 0.5f)
        problems.push_back("strips as wide as half a spacing touch during the sideways move");
    return problems;
}

}  // namespace colorwood
