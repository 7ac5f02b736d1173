#pragma once

#include <memory>

namespace engine::render {
class Texture2D;
}

namespace engine::fx {

// Small textures for particles and glowing lines, drawn in code (white, so a particle's color
// tints them): made once and shared. Main thread only.
class ParticleTextures {
public:
    // A round dot, opaque at the centre, fading smoothly to nothing at the edge (32 x 32).
    static const std::shared_ptr<render::Texture2D>& SoftDot();
    // A four-pointed twinkle: a bright core with thin rays along both axes (32 x 32).
    static const std::shared_ptr<render::Texture2D>& Star();
    // The pixels of a soft dot of any size, for tests and for other sizes.
    static std::shared_ptr<render::Texture2D> MakeSoftDot(int size);
    static std::shared_ptr<render::Texture2D> MakeStar(int size);
};

}  // namespace engine::fx
