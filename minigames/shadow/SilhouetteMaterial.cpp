/*
 * Supplies the shadow look through a shader function that keeps a picture's transparency and
 * replaces its colors with one ink. The materials made here share that one shader.
 */
#include "minigames/shadow/SilhouetteMaterial.h"

#include <span>

#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::Color;
using engine::core::Vector4;
using engine::render::Fragment;
using engine::render::Shader;
using engine::render::ShaderContext;
using engine::render::ShaderProperty;
using engine::render::ShaderPropertyType;

namespace {

const std::shared_ptr<const Shader>& SilhouetteShader() {
    // A local static is initialized once, even if several threads arrive together, so the shader
    // is made and registered a single time.
    static const std::shared_ptr<const Shader> shader = [] {
        auto made = std::make_shared<const Shader>(
            "Colorwood/Silhouette",
            [](const ShaderContext& context, std::span<Fragment> fragments) {
                const Color ink = context.material.GetColor("_Color");
                const auto& texture = context.Texture("_MainTex");
                for (Fragment& f : fragments) {
                    const float alpha = texture.Sample(f.uv.x, f.uv.y).a / 255.0f;
                    // With the default ink and a fragment alpha of 1, an opaque texel gives 0.85
                    // and a clear one 0. The fragment's own red, green and blue are ignored.
                    f.output = {ink.r, ink.g, ink.b, alpha * ink.a * f.color.a};
                }
            },
            std::vector<ShaderProperty>{
                {"_MainTex", ShaderPropertyType::Texture, {}},
                {"_Color", ShaderPropertyType::Color, Vector4{0.35f, 0.3f, 0.45f, 0.85f}},
            });
        Shader::Register(made);
        return made;
    }();
    return shader;
}

}  // namespace

std::shared_ptr<engine::render::Material> SilhouetteMaterial::Make() {
    return std::make_shared<engine::render::Material>(SilhouetteShader());
}

}  // namespace colorwood
