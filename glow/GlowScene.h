#pragma once

namespace engine::core {
class Scene;
}

namespace colorwood::glow {

// Builds the glow scene "GlowGame": the title, the album pages of picture tiles, and the
// painter with its tools, color strip and sticker strip.
void BuildGlowScene(engine::core::Scene& scene);

}  // namespace colorwood::glow
