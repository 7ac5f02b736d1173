#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine::render {

class Material;
class Texture2D;

// One pixel being drawn. The rasterizer fills position, uv, color and destination; the shader
// writes output (straight, not premultiplied, alpha) or sets discard to leave the pixel as is.
struct Fragment {
    int x = 0;                  // column in the target, 0 at the left
    int y = 0;                  // row in the target, 0 at the bottom
    core::Vector2 uv;           // interpolated texture coordinate
    core::Color color;          // interpolated vertex color, 0..1
    core::Color32 destination;  // the target's pixel before this draw
    core::Color output;         // written by the shader, 0..1
    bool discard = false;
};

// What a shader works out from its material once per draw (property values, textures, decoded
// settings) to use for the draw's other runs instead of looking them up again for every row.
struct ShaderDrawState {
    virtual ~ShaderDrawState() = default;
};

// What a shader sees besides its fragments: the material being drawn and the target's size.
// One context serves every run of one draw.
struct ShaderContext {
    const Material& material;
    int targetWidth = 0;
    int targetHeight = 0;
    // Empty at the start of every draw; a shader may keep its ShaderDrawState here for the
    // draw's later runs. The material does not change during a draw.
    mutable std::unique_ptr<ShaderDrawState> drawState;

    // The material's texture by property name, or the white texture when none is set, so a
    // shader can always sample.
    const Texture2D& Texture(std::string_view property) const;
};

// A shader is a C++ function over one horizontal run of fragments (same row, left to right).
using ShaderFunction = std::function<void(const ShaderContext&, std::span<Fragment>)>;

// How a shader's output o is combined with the target's pixel d:
// result.rgb = o.rgb * srcColor + d.rgb * dstColor, result.a = o.a * srcAlpha + d.a * dstAlpha,
// computed on 8-bit values with exact rounding. With blending off the output replaces the pixel.
enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

struct BlendState {
    bool enabled = true;
    BlendFactor srcColor = BlendFactor::SrcAlpha;
    BlendFactor dstColor = BlendFactor::OneMinusSrcAlpha;
    BlendFactor srcAlpha = BlendFactor::One;
    BlendFactor dstAlpha = BlendFactor::OneMinusSrcAlpha;

    // Straight alpha over the target; the alpha channel accumulates coverage
    // (a + d.a * (1 - a)), so a transparent render target ends up with the drawn opacity.
    static constexpr BlendState AlphaBlend() { return {}; }
    // The output replaces the pixel.
    static constexpr BlendState Opaque() {
        return {false, BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero};
    }
    // Light adds up (glows, sparkles).
    static constexpr BlendState Additive() {
        return {true, BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::Zero, BlendFactor::One};
    }
    bool operator==(const BlendState&) const = default;
};

enum class ShaderPropertyType { Float, Vector, Color, Texture };

// The built-in shaders that the rasterizer runs as integer loops over whole rows instead of
// calling their function; None for every other shader.
enum class BuiltInShader { None, UIDefault, BlitCopy };

// A property a shader declares, with its value while a material does not set it. Texture
// properties default to the white texture.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    core::Vector4 defaultValue;
};

// A named shader: its fragment function, declared properties and default blending. Immutable
// once made; shared by materials with std::shared_ptr<const Shader>.
class Shader {
public:
    Shader(std::string name, ShaderFunction function, std::vector<ShaderProperty> properties = {},
           BlendState blend = BlendState::AlphaBlend());

    const std::string& name() const { return m_name; }
    const std::vector<ShaderProperty>& properties() const { return m_properties; }
    const ShaderProperty* FindProperty(std::string_view property) const;
    BlendState blend() const { return m_blend; }
    void Run(const ShaderContext& context, std::span<Fragment> fragments) const;
    BuiltInShader builtIn() const { return m_builtIn; }

    // Shaders by name: the built-ins and every registered one. Find logs an error and returns
    // null for an unknown name.
    static void Register(std::shared_ptr<const Shader> shader);
    static std::shared_ptr<const Shader> Find(std::string_view name);

    // "UI/Default": "_MainTex" sample * vertex color * "_Color", alpha blended. The shader of
    // images, raw images and text. The interpolated vertex color and the tint are
    // clamped to 0..1 per channel; their product is taken in 16-bit fixed point and rounded once.
    static const std::shared_ptr<const Shader>& UIDefault();
    // "Hidden/BlitCopy": "_MainTex" sample * vertex color, replacing the target's pixels.
    static const std::shared_ptr<const Shader>& BlitCopy();

private:
    std::string m_name;
    ShaderFunction m_function;
    std::vector<ShaderProperty> m_properties;
    BlendState m_blend;
    BuiltInShader m_builtIn = BuiltInShader::None;
};

}  // namespace engine::render
