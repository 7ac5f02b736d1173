#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace engine::render::testing {

// A shader whose output is the interpolated vertex color, so tests see coverage and blending
// without sampling.
inline std::shared_ptr<const Shader> VertexColorShader(BlendState blend) {
    return std::make_shared<const Shader>(
        "Test/VertexColor",
        [](const ShaderContext&, std::span<Fragment> fragments) {
            for (Fragment& f : fragments) f.output = f.color;
        },
        std::vector<ShaderProperty>{}, blend);
}

inline Material VertexColorMaterial(BlendState blend = BlendState::Opaque()) {
    return Material(VertexColorShader(blend));
}

// Two triangles (0, 1, 2) and (0, 2, 3) over the pixel rectangle, vertices bottom-left, top-left,
// top-right, bottom-right, uv (0, 0) .. (1, 1) at those corners.
struct Quad {
    std::vector<RasterVertex> vertices;
    std::vector<int> indices{0, 1, 2, 0, 2, 3};
};

inline Quad MakeQuad(core::Rect r, core::Color color = core::Color::White()) {
    Quad q;
    q.vertices = {{{r.x, r.y}, {0, 0}, color},
                  {{r.x, r.yMax()}, {0, 1}, color},
                  {{r.xMax(), r.yMax()}, {1, 1}, color},
                  {{r.xMax(), r.y}, {1, 0}, color}};
    return q;
}

// The texture as rows of characters, top row first (as one reads a picture): '#' where the
// pixel differs from background, '.' where it equals it.
inline std::vector<std::string> Mask(const Texture2D& texture, core::Color32 background) {
    std::vector<std::string> rows;
    for (int y = texture.height() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < texture.width(); ++x) {
            row += texture.Pixels()[x + y * texture.width()] == background ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

inline constexpr core::Color32 kRed{255, 0, 0, 255};
inline constexpr core::Color32 kGreen{0, 255, 0, 255};
inline constexpr core::Color32 kBlue{0, 0, 255, 255};
inline constexpr core::Color32 kWhite{255, 255, 255, 255};
inline constexpr core::Color32 kClear{0, 0, 0, 0};

// 2x2: red bottom-left, green bottom-right, blue top-left, white top-right.
inline std::shared_ptr<Texture2D> FourColorTexture(FilterMode filter) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    texture->SetPixels32(std::vector<core::Color32>{kRed, kGreen, kBlue, kWhite});
    texture->filterMode = filter;
    return texture;
}

}  // namespace engine::render::testing

namespace engine::core {
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine::core
