#pragma once

#include "platform/core/Math.h"

namespace colorwood {

// The color of hue (degrees, any value: it wraps), saturation and brightness (0..1), alpha 1,
// by the standard HSV to RGB conversion. NaN reads as 0.
engine::core::Color ColorHsv(float hueDegrees, float saturation, float value);

}  // namespace colorwood
