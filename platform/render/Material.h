#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Shader.h"

namespace engine::render {

class RenderTexture;
class Texture2D;

// A shader together with the values of its named properties (floats, vectors, colors and
// textures) and the blending it draws with. Images, meshes and Blit draw with a material; the
// app's paint, preview and silhouette materials set their properties by name ("_MaskTex",
// "_Color", "_Size", ...). Copyable: a copy has its own property values and shares textures.
// Main thread only.
class Material {
public:
    // A material of the default UI shader.
    Material();
    // A material of the given shader; a null shader is logged and replaced by the UI shader.
    explicit Material(std::shared_ptr<const Shader> shader);

    std::string name;
    // The blending used when drawing; starts as the shader's own.
    BlendState blend;

    const std::shared_ptr<const Shader>& shader() const { return m_shader; }
    // Changes the shader; property values are kept, blending becomes the new shader's.
    void SetShader(std::shared_ptr<const Shader> shader);

    // True when the shader declares the property or a value has been set for it.
    bool HasProperty(std::string_view property) const;

    // Floats (ints are stored as floats, as shaders read them). An unset property reads as the
    // shader's declared default, else 0.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) {
        SetFloat(property, static_cast<float>(value));
    }
    int GetInt(std::string_view property) const;

    // Vectors and colors share one table, so a color can be read as a vector and back. An unset
    // property reads as the declared default, else (0, 0, 0, 0).
    void SetVector(std::string_view property, core::Vector4 value);
    core::Vector4 GetVector(std::string_view property) const;
    void SetColor(std::string_view property, core::Color value);
    core::Color GetColor(std::string_view property) const;

    // Textures; null clears the property. A render target is shown through its color buffer,
    // so later drawing into the target is visible through the material.
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    void SetTexture(std::string_view property, const RenderTexture& target);
    // The texture set for the property, or null (shaders then sample white).
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;

    // The names of the texture properties that are set, in name order.
    std::vector<std::string> TexturePropertyNames() const;
    // True when some texture property is set to texture (checked without allocating, per draw).
    bool ReferencesTexture(const Texture2D& texture) const;

    // "_Color" and "_MainTex", the tint and picture of UI materials.
    core::Color color() const { return GetColor("_Color"); }
    void SetColor(core::Color value) { SetColor("_Color", value); }
    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) {
        SetTexture("_MainTex", std::move(texture));
    }

    // A number that changes with every property set and every shader change, and only then;
    // never the same for two different states of any materials (a copy carries its source's
    // number). Lets a caller keep what it worked out from the properties until they change.
    // The public `blend` is not covered.
    std::uint64_t version() const { return m_version; }

private:
    void Changed();

    std::shared_ptr<const Shader> m_shader;
    std::uint64_t m_version = 0;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, core::Vector4, std::less<>> m_vectors;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> m_textures;
};

}  // namespace engine::render
