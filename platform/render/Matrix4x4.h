#pragma once

#include "platform/core/Math.h"

namespace engine::render {

// World matrices of the draw list and camera projections are the engine's transform matrices.
using Matrix4x4 = core::Matrix4x4;

}  // namespace engine::render
