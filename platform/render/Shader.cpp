#include "platform/render/Shader.h"

#include <map>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace engine::render {

using core::Color;
using core::Vector4;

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

const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (const ShaderProperty& p : m_properties) {
        if (p.name == property) return &p;
    }
    return nullptr;
}

void Shader::Run(const ShaderContext& context, std::span<Fragment> fragments) const {
    if (m_function) m_function(context, fragments);
}

namespace {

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

const std::shared_ptr<const Shader>& Shader::UIDefault() {
    static const std::shared_ptr<const Shader> shader = std::make_shared<const Shader>(
        "UI/Default",
        [](const ShaderContext& context, std::span<Fragment> fragments) {
            const Texture2D& texture = context.Texture("_MainTex");
            const Color tint = context.material.GetColor("_Color");
            for (Fragment& f : fragments) {
                f.output = texture.Sample(f.uv.x, f.uv.y).ToColor() * f.color * tint;
            }
        },
        std::vector<ShaderProperty>{
            {"_MainTex", ShaderPropertyType::Texture, {}},
            {"_Color", ShaderPropertyType::Color, Vector4{1, 1, 1, 1}},
        },
        BlendState::AlphaBlend());
    return shader;
}

const std::shared_ptr<const Shader>& Shader::BlitCopy() {
    static const std::shared_ptr<const Shader> shader = std::make_shared<const Shader>(
        "Hidden/BlitCopy",
        [](const ShaderContext& context, std::span<Fragment> fragments) {
            const Texture2D& texture = context.Texture("_MainTex");
            for (Fragment& f : fragments) {
                f.output = texture.Sample(f.uv.x, f.uv.y).ToColor() * f.color;
            }
        },
        std::vector<ShaderProperty>{{"_MainTex", ShaderPropertyType::Texture, {}}},
        BlendState::Opaque());
    return shader;
}

}  // namespace engine::render
