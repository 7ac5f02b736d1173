#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace colorwood::glow {

// The colors of the glow color strip: count − 2 hues in steps of 360 div count (integer
// division) at saturation 0.8 and full brightness, then black, then white. With 10 buttons the
// hues are 0, 36, ..., 252; with 7 the step is 51.
class GlowPalette {
public:
    // The hue step in whole degrees; 0 for a count of 0 or less (no division by zero).
    static int HueStep(int count);
    // The strip's colors; empty for a count of 0 or less. A count of 1 is white alone.
    static std::vector<engine::core::Color> Colors(int count);
};

}  // namespace colorwood::glow
