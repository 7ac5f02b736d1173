#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace colorwood {

// The jumping game's geometry in world units: the lattice spacing, the character's collision
// box and the platforms' landing strips. A strip is a one-way box along the top of a platform
// picture, so the character lands on it from above and passes through it from below; the
// character's box sits inside its picture. Problems() says what in the tuning would make a
// landing go unheard or a contact happen where there is no landing; the scene logs them at set-up.
struct JumpTuning {
    float S = 1.6f;                                  // between two platforms of a row
    float R = 1.4f;                                  // between two rows
    float jumpPower = 1.2f;                          // height of a jump
    float duration = 0.35f;                          // seconds of a jump and of the world's move
    engine::core::Vector2 playerPicture{1.0f, 1.0f};
    engine::core::Vector2 playerBox{0.3f, 0.6f};     // centred on the character
    engine::core::Vector2 obstaclePicture{1.2f, 0.48f};
    engine::core::Vector2 strip{0.3f, 0.35f};        // width, and height above the picture's top
    float gapUnderFirstRow = 0.2f;

    // Height of the first row above the character's centre, before any jump.
    float FirstRowAbove() const;
    // The landing strip of a platform centred at (0, 0), in world units.
    engine::core::Rect StripAt(engine::core::Vector2 platformCentre) const;
    // The character's box when its centre is at centre.
    engine::core::Rect PlayerBoxAt(engine::core::Vector2 centre) const;
    // Empty when the tuning is sound.
    std::vector<std::string> Problems() const;
};

}  // namespace colorwood
