/*
 * Runs shaders over batches of fragments and finds them by name in one process-wide registry. Two
 * textured shaders are built on first use and share one integer shading loop; they differ mainly
 * in tint and blending. Their functions read the material through the context on every run, so
 * they keep no state between draws. The first registration or lookup creates the registry with
 * both already in it, so no start-up call has to come before it.
 */
#include "platform/render/Shader.h"

#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TexturedSpan.h"

namespace engine::render {

using core::Color;
using core::Vector4;

// Falls back to white when the material has no texture here. The local pointer ends with the call,
// so the reference stays valid only while another owner keeps the texture.
const Texture2D& ShaderContext::Texture(std::string_view property) const {
    const std::shared_ptr<Texture2D> texture = material.GetTexture(property);
    return texture ? *texture : *Texture2D::WhiteTexture();
}

Shader::Shader(std::string name, ShaderFunction function, std::vector<ShaderProperty> properties,
               BlendState blend)
    : m_name(std::move(name)),
      m_function(std::move(function)),
      m_properties(std::move(properties)),
      m_blend(blend) {}

// The first match wins. The pointer leads into this shader's own list, so it must not outlive the
// shader.
const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (const ShaderProperty& p : m_properties) {
        if (p.name == property) return &p;
    }
    return nullptr;
}

// With no function set, the outputs stay as the caller left them.
void Shader::Run(const ShaderContext& context, std::span<Fragment> fragments) const {
    if (m_function) m_function(context, fragments);
}

namespace {

// std::less<> lets Find search with a string_view without building a std::string.
std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders = [] {
        std::map<std::string, std::shared_ptr<const Shader>, std::less<>> builtIn;
        builtIn[Shader::UIDefault()->name()] = Shader::UIDefault();
        builtIn[Shader::BlitCopy()->name()] = Shader::BlitCopy();
        return builtIn;
    }();
    return shaders;
}

}  // namespace

void Shader::Register(std::shared_ptr<const Shader> shader) {
    if (!shader) return;
    // Replaces an entry of the same name, built-in ones included. std::move is only a cast, so the
    // name can still be read for the key; the pointer is emptied in the assignment itself.
    Registry()[shader->name()] = std::move(shader);
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& shaders = Registry();
    const auto found = shaders.find(name);
    if (found == shaders.end()) {
        core::Log::Error("Shader not found: " + std::string(name));
        return nullptr;
    }
    return found->second;
}

namespace {

// Texture sample times vertex color times tint for fragments, with the arithmetic of the row
// loops the rasterizer uses for the same shaders.
void ShadeTextured(const Texture2D& texture, const int tint[4], std::span<Fragment> fragments) {
    for (Fragment& f : fragments) {
        const core::Color32 t = texture.Sample(f.uv.x, f.uv.y);
        const float channel[4] = {f.color.r, f.color.g, f.color.b, f.color.a};
        const int texel[4] = {t.r, t.g, t.b, t.a};
        float out[4];
        for (int c = 0; c < 4; ++c) {
            // Color and tint become one integer factor before the texel is scaled; rounding at
            // another step could give pixels that differ from the row loops.
            const int factor = span::PixelFactor(span::FixedColor(channel[c]), tint[c]);
            // Brings the integer result back to the 0..1 form of a fragment output: 128 becomes
            // about 0.502.
            out[c] = span::Scale(texel[c], factor) / 255.0f;
        }
        f.output = {out[0], out[1], out[2], out[3]};
    }
}

}  // namespace

const std::shared_ptr<const Shader>& Shader::UIDefault() {
    static const std::shared_ptr<const Shader> shader = [] {
        auto made = std::make_shared<Shader>(
            "UI/Default",
            [](const ShaderContext& context, std::span<Fragment> fragments) {
                const Color tint = context.material.GetColor("_Color");
                const int factors[4] = {span::TintFactor(tint.r), span::TintFactor(tint.g),
                                        span::TintFactor(tint.b), span::TintFactor(tint.a)};
                ShadeTextured(context.Texture("_MainTex"), factors, fragments);
            },
            std::vector<ShaderProperty>{
                {"_MainTex", ShaderPropertyType::Texture, {}},
                {"_Color", ShaderPropertyType::Color, Vector4{1, 1, 1, 1}},
            },
            BlendState::AlphaBlend());
        // Set while the object is still non-const, since the constructor takes no such argument.
        made->m_builtIn = BuiltInShader::UIDefault;
        return std::shared_ptr<const Shader>(std::move(made));
    }();
    return shader;
}

const std::shared_ptr<const Shader>& Shader::BlitCopy() {
    static const std::shared_ptr<const Shader> shader = [] {
        auto made = std::make_shared<Shader>(
            "Hidden/BlitCopy",
            [](const ShaderContext& context, std::span<Fragment> fragments) {
                // Only the tint is neutral here; the vertex color still multiplies the texel.
                const int white[4] = {kFactorOne, kFactorOne, kFactorOne, kFactorOne};
                ShadeTextured(context.Texture("_MainTex"), white, fragments);
            },
            std::vector<ShaderProperty>{{"_MainTex", ShaderPropertyType::Texture, {}}},
            BlendState::Opaque());
        made->m_builtIn = BuiltInShader::BlitCopy;
        return std::shared_ptr<const Shader>(std::move(made));
    }();
    return shader;
}

}  // namespace engine::render
