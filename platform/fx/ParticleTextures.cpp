/*
 * Computes small white textures whose shape lies in the alpha channel alone. Make visits each
 * pixel and asks a shape function, passed as a pointer, for its alpha. MakeSoftDot and MakeStar
 * build a new texture on each call, while SoftDot and Star keep one each, built on first use.
 */
#include "platform/fx/ParticleTextures.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"

namespace engine::fx {
namespace {

constexpr int kSize = 32;

// Distance of pixel (x, y)'s centre from the texture's centre, in radii (0 centre, 1 edge).
float RadiusAt(int x, int y, int size) {
    // At size 32, c is 16 and pixel 0 lies at -15.5 / 16 = -0.97. A corner pixel is thus about
    // 1.37 radii out, beyond the edge.
    const float c = static_cast<float>(size) * 0.5f;
    const float dx = (static_cast<float>(x) + 0.5f - c) / c;
    const float dy = (static_cast<float>(y) + 0.5f - c) / c;
    return std::sqrt(dx * dx + dy * dy);
}

std::shared_ptr<render::Texture2D> Make(int size, float (*alphaAt)(int, int, int),
                                        const char* name) {
    // At least one pixel, which also keeps RadiusAt from dividing by zero.
    size = std::clamp(size, 1, 1024);
    auto texture = std::make_shared<render::Texture2D>(size, size);
    texture->name = name;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float a = std::clamp(alphaAt(x, y, size), 0.0f, 1.0f);
            texture->SetPixel32(
                x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    }
    texture->Apply();
    return texture;
}

float DotAlpha(int x, int y, int size) {
    const float r = RadiusAt(x, y, size);
    if (r >= 1.0f) return 0.0f;
    // Smooth fall-off: 1 at the centre, 0 with a flat tangent at the edge.
    const float t = 1.0f - r;
    // Halfway out, t = 0.5 gives 0.25 * 2 = 0.5.
    return t * t * (3.0f - 2.0f * t);
}

float StarAlpha(int x, int y, int size) {
    const float r = RadiusAt(x, y, size);
    if (r >= 1.0f) return 0.0f;
    const float c = static_cast<float>(size) * 0.5f;
    const float dx = std::fabs((static_cast<float>(x) + 0.5f - c) / c);
    const float dy = std::fabs((static_cast<float>(y) + 0.5f - c) / c);
    // The core reaches 0 at 0.4 radii.
    const float core = std::max(0.0f, 1.0f - r * 2.5f);
    // The smaller of dx and dy is the distance to the nearer axis, so a ray fades out 0.1 radii to
    // either side of it. The factor 1 - r dims it toward the tip.
    const float rays = std::max(0.0f, 1.0f - std::min(dx, dy) * 10.0f) * (1.0f - r);
    return std::max(core, rays);
}

}  // namespace

std::shared_ptr<render::Texture2D> ParticleTextures::MakeSoftDot(int size) {
    return Make(size, DotAlpha, "Soft dot");
}

std::shared_ptr<render::Texture2D> ParticleTextures::MakeStar(int size) {
    return Make(size, StarAlpha, "Star");
}

const std::shared_ptr<render::Texture2D>& ParticleTextures::SoftDot() {
    // Later calls return this same texture and share any change made to it.
    static const std::shared_ptr<render::Texture2D> texture = MakeSoftDot(kSize);
    return texture;
}

const std::shared_ptr<render::Texture2D>& ParticleTextures::Star() {
    static const std::shared_ptr<render::Texture2D> texture = MakeStar(kSize);
    return texture;
}

}  // namespace engine::fx
