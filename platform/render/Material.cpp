/*
 * Keeps property values in three name-keyed tables, for floats, vectors and textures, and answers
 * a read from its table first and from the shader's declared default second. Each setter takes a
 * new version number before it touches a table, so results cached against the old number go stale.
 * Both constructors end in SetShader, where a null shader is replaced and the blending is taken
 * over.
 */
#include "platform/render/Material.h"

#include <atomic>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace engine::render {

using core::Color;
using core::Vector4;

Material::Material() : Material(Shader::UIDefault()) {}

Material::Material(std::shared_ptr<const Shader> shader) { SetShader(std::move(shader)); }

void Material::Changed() {
    // One counter for every material, so two materials' states never share a number.
    static std::atomic<std::uint64_t> s_versions{0};
    // Pre-increment makes 1 the first number handed out, and construction already takes one.
    m_version = ++s_versions;
}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
    Changed();
    if (!shader) {
        core::Log::Error("Material '" + name + "': no shader given, using UI/Default");
        shader = Shader::UIDefault();
    }
    m_shader = std::move(shader);
    // Overwrites the blending set before, so a caller's own blend has to be assigned after the
    // shader.
    blend = m_shader->blend();
}

bool Material::HasProperty(std::string_view property) const {
    return m_shader->FindProperty(property) != nullptr || m_floats.count(property) != 0 ||
           m_vectors.count(property) != 0 || m_textures.count(property) != 0;
}

void Material::SetFloat(std::string_view property, float value) {
    Changed();
    const auto found = m_floats.find(property);
    // Assigning through the iterator avoids building a std::string, which is needed just for a
    // name not yet in the table.
    if (found != m_floats.end()) {
        found->second = value;
    } else {
        m_floats.emplace(std::string(property), value);
    }
}

float Material::GetFloat(std::string_view property) const {
    const auto found = m_floats.find(property);
    if (found != m_floats.end()) return found->second;
    const ShaderProperty* declared = m_shader->FindProperty(property);
    return declared ? declared->defaultValue.x : 0.0f;
}

int Material::GetInt(std::string_view property) const {
    // Clamping to two billion keeps the result inside a 32-bit int, and lround takes halves away
    // from zero: 2.5 gives 3, -2.5 gives -3. NaN and infinities give 0.
    const float value = GetFloat(property);
    return std::isfinite(value)
               ? static_cast<int>(std::lround(std::fmax(-2.0e9f, std::fmin(2.0e9f, value))))
               : 0;
}

void Material::SetVector(std::string_view property, Vector4 value) {
    Changed();
    const auto found = m_vectors.find(property);
    if (found != m_vectors.end()) {
        found->second = value;
    } else {
        m_vectors.emplace(std::string(property), value);
    }
}

Vector4 Material::GetVector(std::string_view property) const {
    // Floats live in another table: a value stored by SetFloat is not seen here.
    const auto found = m_vectors.find(property);
    if (found != m_vectors.end()) return found->second;
    const ShaderProperty* declared = m_shader->FindProperty(property);
    return declared ? declared->defaultValue : Vector4{};
}

void Material::SetColor(std::string_view property, Color value) {
    SetVector(property, {value.r, value.g, value.b, value.a});
}

Color Material::GetColor(std::string_view property) const {
    const Vector4 v = GetVector(property);
    return {v.x, v.y, v.z, v.w};
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    Changed();
    const auto found = m_textures.find(property);
    // Null erases the entry instead of being stored, so TexturePropertyNames lists no cleared
    // names.
    if (!texture) {
        if (found != m_textures.end()) m_textures.erase(found);
        return;
    }
    if (found != m_textures.end()) {
        found->second = std::move(texture);
    } else {
        m_textures.emplace(std::string(property), std::move(texture));
    }
}

void Material::SetTexture(std::string_view property, const RenderTexture& target) {
    SetTexture(property, target.ColorTexture());
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    const auto found = m_textures.find(property);
    return found != m_textures.end() ? found->second : nullptr;
}

std::vector<std::string> Material::TexturePropertyNames() const {
    std::vector<std::string> names;
    names.reserve(m_textures.size());
    for (const auto& entry : m_textures) names.push_back(entry.first);
    return names;
}

bool Material::ReferencesTexture(const Texture2D& texture) const {
    // Compares addresses, so another texture with equal pixels does not count.
    for (const auto& entry : m_textures) {
        if (entry.second.get() == &texture) return true;
    }
    return false;
}

}  // namespace engine::render
