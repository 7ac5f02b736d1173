/*
 * Works out the paint of a draw, fragment by fragment. Paint gets its settings from StateOf, which
 * reads the material on the first call and parks the result in context.drawState for the calls
 * after it. Each fragment is moved to its picture pixel, weighed by the mask, given a paint
 * according to the play mode and multiplied by the line art. Mask and rim strength end up in the
 * output's alpha, so blending does the mixing with the picture. GlitterFrame and GlitterPaint
 * supply the glitter's coordinates and shading, and Get builds and registers the shader that runs
 * Paint.
 */
#include "coloring_book/PaintShader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

namespace {

using engine::core::Color;
using engine::core::Color32;
using engine::core::Vector4;
using engine::render::Fragment;
using engine::render::ShaderContext;
using engine::render::Texture2D;

// A picture-sized texture read at picture pixel (x, y): directly when it has the picture's
// size (masks and line art always do), else by its texture coordinate (the white texture).
class PixelLookup {
public:
    // Keeps a reference, so the texture must outlive the lookup. m_direct is initialised before
    // m_width and m_height, which is why it tests the parameters.
    PixelLookup(const Texture2D& texture, int width, int height)
        : m_texture(texture),
          m_direct(texture.width() == width && texture.height() == height && !texture.IsEmpty() &&
                   texture.isReadable()),
          m_width(width),
          m_height(height) {}

    Color32 At(int x, int y) const {
        if (m_direct) {
            // Without this test x = m_width would read the first pixel of the next row instead of
            // falling outside the picture.
            if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
            return m_texture.Pixels()[static_cast<std::size_t>(x) +
                                      static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)];
        }
        // The half moves to the pixel's centre: x = 1 in a picture 4 wide samples at 1.5 / 4 =
        // 0.375, clear of the texel borders.
        return m_texture.SamplePoint((static_cast<float>(x) + 0.5f) / static_cast<float>(m_width),
                                     (static_cast<float>(y) + 0.5f) / static_cast<float>(m_height));
    }

private:
    const Texture2D& m_texture;
    bool m_direct;
    int m_width;
    int m_height;
};

// Texel of a tiled texture at picture pixel (x, y), the texture repeating every side pixels.
Color32 Tiled(const Texture2D& texture, float x, float y) {
    if (texture.IsEmpty()) return {255, 255, 255, 255};
    const int w = texture.width();
    const int h = texture.height();
    // floor sends -0.5 to -1 where a plain cast would give 0. The remainder keeps the sign of its
    // left side, so on a texture 64 wide x = -1 gives -1, which the correction below turns into
    // 63.
    int tx = static_cast<int>(std::floor(x)) % w;
    int ty = static_cast<int>(std::floor(y)) % h;
    if (tx < 0) tx += w;
    if (ty < 0) ty += h;
    return texture.Pixels()[static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * static_cast<std::size_t>(w)];
}


// The material's settings for one draw, looked up once.
struct PaintState : engine::render::ShaderDrawState {
    // A _Size component below 1, such as the zero of an unset property, falls back to the size of
    // the render target.
    PaintState(const ShaderContext& context, const Vector4& size)
        : width(size.x >= 1.0f ? static_cast<int>(size.x) : context.targetWidth),
          height(size.y >= 1.0f ? static_cast<int>(size.y) : context.targetHeight),
          mask(context.Texture("_MaskTex"), width, height),
          outline(context.Texture("_OutlineTex"), width, height) {}

    // width and height must stay declared before mask and outline: members are initialised in
    // declaration order, and both lookups are built from them.
    int width;
    int height;
    int dx = 0;
    int dy = 0;
    PixelLookup mask;
    PixelLookup outline;
    Color color;
    int playMode = 0;
    bool round = false;
    // Not owned. tile is set for Glitter and Pattern and sticker for Sticker; otherwise they stay
    // null, so Paint may follow them only in the matching case.
    const Texture2D* tile = nullptr;
    const Texture2D* sticker = nullptr;
    PaintShader::GlitterFrame glitter;
};

const PaintState& StateOf(const ShaderContext& context) {
    // The cast relies on drawState holding nothing but the PaintState stored at the end of this
    // function.
    if (context.drawState) return static_cast<const PaintState&>(*context.drawState);
    const engine::render::Material& m = context.material;
    auto state = std::make_unique<PaintState>(context, m.GetVector("_Size"));
    const Vector4 offset = m.GetVector("_Offset");
    state->dx = static_cast<int>(offset.x);
    state->dy = static_cast<int>(offset.y);
    state->color = m.GetColor("_Color");
    state->playMode = m.GetInt("_PlayMode");
    // Stickers are left out because their art fills the quad up to its corners, which the rim
    // would fade away.
    state->round = m.GetInt("_PaintMode") == PaintShader::Stamp && state->playMode != PaintShader::Sticker;
    if (state->playMode == PaintShader::Glitter) {
        state->tile = &context.Texture("_GlitterTex");
        // A texture 256 wide gives 256 / 128 = 2 texels per picture pixel, so one tile covers 128
        // picture pixels whatever the texture's resolution.
        const float scale = state->tile->IsEmpty() ? 1.0f
                                                   : static_cast<float>(state->tile->width()) / PaintShader::kGlitterTile;
        state->glitter = PaintShader::GlitterFrame::Of(m.GetFloat("_Rotation"), scale);
    } else if (state->playMode == PaintShader::Pattern) {
        state->tile = &context.Texture("_PatterneTex");
    } else if (state->playMode == PaintShader::Sticker) {
        state->sticker = &context.Texture("_StickerTex");
    }
    // state is empty after the move, so the result has to be read back through drawState.
    context.drawState = std::move(state);
    return static_cast<const PaintState&>(*context.drawState);
}

void Paint(const ShaderContext& context, std::span<Fragment> fragments) {
    const PaintState& st = StateOf(context);
    const int dx = st.dx;
    const int dy = st.dy;
    const PixelLookup& mask = st.mask;
    const PixelLookup& outline = st.outline;
    const Color color = st.color;
    const int playMode = st.playMode;
    const bool round = st.round;
    const Texture2D* tile = st.tile;
    const Texture2D* sticker = st.sticker;
    const PaintShader::GlitterFrame glitter = st.glitter;

    for (Fragment& f : fragments) {
        const int px = f.x + dx;
        const int py = f.y + dy;
        const Color32 region = mask.At(px, py);
        // Taking the smaller channel lets either a dark or a transparent mask pixel hold back the
        // paint: r = 255 with a = 128 gives about 0.5.
        float coverage = static_cast<float>(std::min(region.r, region.a)) / 255.0f;
        if (round && coverage > 0.0f) {
            // Maps the quad's 0..1 to -1..1, so the length is 0 at the centre and 1 at the middle
            // of each side. At 0.9 SoftRim gives 0.5 and coverage is halved; corners lie at about
            // 1.41 and drop to 0.
            const float ux = f.uv.x * 2.0f - 1.0f;
            const float uy = f.uv.y * 2.0f - 1.0f;
            coverage *= 1.0f - PaintShader::SoftRim(std::sqrt(ux * ux + uy * uy));
        }
        // Comes after the rim, so corners of round stamps are discarded along with masked pixels
        // and skip the texture reads below.
        if (coverage <= 0.0f) {
            f.discard = true;
            continue;
        }
        Color paint = color;
        switch (playMode) {
        case PaintShader::Glitter: {
            // U and V can be negative or beyond the texture, and Wrap brings them back to a valid
            // texel. Red alone serves as the level because the texture is grey.
            const std::uint8_t v = tile->IsEmpty() ? 255
                                                   : tile->Pixels()[static_cast<std::size_t>(PaintShader::Wrap(glitter.U(px, py), tile->width())) +
                                                                    static_cast<std::size_t>(PaintShader::Wrap(glitter.V(px, py), tile->height())) *
                                                                        static_cast<std::size_t>(tile->width())].r;
            paint = PaintShader::GlitterPaint(color, v);
            break;
        }
        case PaintShader::Pattern:
            // Reading by picture pixel, not by stamp position, makes the pattern continue without
            // a seam from one stamp to the next.
            paint = Tiled(*tile, static_cast<float>(px), static_cast<float>(py)).ToColor();
            break;
        case PaintShader::Sticker:
            paint = sticker->SampleBilinear(f.uv.x, f.uv.y).ToColor();
            break;
        default:
            break;
        }
        // White line art leaves the paint as it is, black keeps the line black, and grey darkens
        // the paint in proportion. Its alpha is not used.
        const Color line = outline.At(px, py).ToColor();
        f.output = Color{paint.r * line.r, paint.g * line.g, paint.b * line.b,
                         std::clamp(paint.a * coverage, 0.0f, 1.0f)};
    }
}

}  // namespace

// At 90 degrees and scale 2, cu is 0 and su is 131072. Picture pixel (3, 1) then reads U = -131072
// and V = 393216, which is texel -2 and 6; Wrap turns -2 into 254 on a texture 256 wide.
PaintShader::GlitterFrame PaintShader::GlitterFrame::Of(float rotation, float scale) {
    const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
    return {std::llround(static_cast<double>(std::cos(radians) * scale) * 65536.0),
            std::llround(static_cast<double>(std::sin(radians) * scale) * 65536.0)};
}

// Level 0 leaves 60% of the color. Sparkle starts above v = 0.75: level 204 is v = 0.8, so the
// color is taken at 92% and then moved 0.2 × 0.85 = 17% towards white. Both ends of the blend
// share the color's alpha, so opacity does not change.
Color PaintShader::GlitterPaint(Color color, std::uint8_t level) {
    const float v = static_cast<float>(level) / 255.0f;
    const float sparkle = std::clamp((v - 0.75f) * 4.0f, 0.0f, 1.0f);
    const Color paint{color.r * (0.6f + 0.4f * v), color.g * (0.6f + 0.4f * v), color.b * (0.6f + 0.4f * v), color.a};
    return Color::Lerp(paint, Color{1, 1, 1, color.a}, sparkle * 0.85f);
}

const std::shared_ptr<const engine::render::Shader>& PaintShader::Get() {
    using engine::render::ShaderProperty;
    using engine::render::ShaderPropertyType;
    // The static's initialiser runs once, even with several threads calling, so the name is
    // registered a single time and the returned reference stays valid.
    static const std::shared_ptr<const engine::render::Shader> shader = [] {
        auto made = std::make_shared<const engine::render::Shader>(
            "Colorwood/Paint", Paint,
            std::vector<ShaderProperty>{
                {"_MaskTex", ShaderPropertyType::Texture, {}},
                {"_OutlineTex", ShaderPropertyType::Texture, {}},
                {"_GlitterTex", ShaderPropertyType::Texture, {}},
                {"_PatterneTex", ShaderPropertyType::Texture, {}},
                {"_StickerTex", ShaderPropertyType::Texture, {}},
                {"_Color", ShaderPropertyType::Color, {1, 1, 1, 1}},
                {"_Size", ShaderPropertyType::Vector, {}},
                {"_Offset", ShaderPropertyType::Vector, {}},
                {"_GradientPivot", ShaderPropertyType::Vector, {}},
                {"_PaintMode", ShaderPropertyType::Float, {}},
                {"_PlayMode", ShaderPropertyType::Float, {1, 0, 0, 0}},
                {"_Rotation", ShaderPropertyType::Float, {}},
            });
        engine::render::Shader::Register(made);
        return made;
    }();
    return shader;
}

}  // namespace colorwood
