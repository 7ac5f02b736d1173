#pragma once

namespace colorwood {

// One tap of the jumping game waiting its turn: the side of the jump, +1 or -1.
struct JumpSettings {
    int Side = 1;
};

}  // namespace colorwood
