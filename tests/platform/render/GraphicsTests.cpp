#include "platform/render/Graphics.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace engine::render {
namespace {

using core::Color;
using core::Color32;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;

// out = "_MainTex" * "_Gain", opaque: a custom shader with a float property.
Material GainMaterial(float gain) {
    Material material(std::make_shared<const Shader>(
        "Test/Gain",
        [](const ShaderContext& context, std::span<Fragment> fragments) {
            const Texture2D& texture = context.Texture("_MainTex");
            const float gain = context.material.GetFloat("_Gain");
            for (Fragment& f : fragments) {
                const Color c = texture.Sample(f.uv.x, f.uv.y).ToColor();
                f.output = {c.r * gain, c.g * gain, c.b * gain, 1};
            }
        },
        std::vector<ShaderProperty>{{"_MainTex", ShaderPropertyType::Texture, {}},
                                    {"_Gain", ShaderPropertyType::Float, {1, 0, 0, 0}}},
        BlendState::Opaque()));
    material.SetFloat("_Gain", gain);
    return material;
}

TEST(Graphics, BlitRunsTheMaterialOverTheWholeTarget) {
    auto source = std::make_shared<Texture2D>(2, 2);
    source->SetPixels32(std::vector<Color32>{{200, 100, 50, 255}, {0, 0, 0, 255},
                                             {255, 255, 255, 255}, {10, 20, 30, 255}});
    RenderTexture target(2, 2);
    Material material = GainMaterial(0.5f);
    Graphics::Blit(source, target, material);
    EXPECT_EQ(target.ColorBuffer().GetPixels32(),
              (std::vector<Color32>{{100, 50, 25, 255}, {0, 0, 0, 255},
                                    {128, 128, 128, 255}, {5, 10, 15, 255}}));
    // The source was bound for that draw only.
    EXPECT_EQ(material.mainTexture(), nullptr);

    // Without a source the material's own inputs are used.
    material.SetMainTexture(Texture2D::WhiteTexture());
    material.SetFloat("_Gain", 0.2f);
    Graphics::Blit(nullptr, target, material);
    EXPECT_EQ(target.ColorBuffer().GetPixels32(), std::vector<Color32>(4, Color32{51, 51, 51, 255}));
}

TEST(Graphics, BlitCopyScalesWithTheSourceFilter) {
    RenderTexture target(4, 4);
    Graphics::Blit(testing::FourColorTexture(FilterMode::Point), target);
    const Color32 texel[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(target.ColorBuffer().GetPixel32(x, y), texel[y / 2][x / 2]) << x << "," << y;
        }
    }
    // Same size copies exactly, including alpha, since the copy replaces pixels.
    auto translucent = std::make_shared<Texture2D>(1, 2);
    translucent->SetPixels32(std::vector<Color32>{{1, 2, 3, 4}, {250, 0, 9, 0}});
    RenderTexture same(1, 2);
    same.Clear(Color::White());
    Graphics::Blit(translucent, same);
    EXPECT_EQ(same.ColorBuffer().GetPixels32(), translucent->GetPixels32());
}

TEST(Graphics, BlitFromATargetIntoItselfReadsThePictureAsItWas) {
    // Each pixel takes its left neighbour's color: from a snapshot a clean shift, from the
    // pixels being written a smear of the first column.
    Material shift(std::make_shared<const Shader>(
        "Test/ShiftRight",
        [](const ShaderContext& context, std::span<Fragment> fragments) {
            const Texture2D& picture = context.Texture("_MainTex");
            for (Fragment& f : fragments) f.output = picture.GetPixel(f.x - 1, f.y);
        },
        std::vector<ShaderProperty>{}, BlendState::Opaque()));
    RenderTexture picture(4, 1);
    picture.ColorBuffer().SetPixels32(std::vector<Color32>{kRed, kGreen, kBlue, kWhite});
    Graphics::Blit(picture, picture, shift);
    EXPECT_EQ(picture.ColorBuffer().GetPixels32(), (std::vector<Color32>{kRed, kRed, kGreen, kBlue}));
}

TEST(Graphics, DrawMeshNowPlacesTheMeshThroughItsMatrix) {
    RenderTexture target(4, 4);
    const Mesh quad = Mesh::Quad({-0.5f, -0.5f, 1, 1});
    Material material(testing::VertexColorShader(BlendState::Opaque()));
    // A unit quad centred at the origin, scaled to 2 pixels and moved to (1, 3): pixels 0..1, 2..3.
    Graphics::DrawMeshNow(quad, Matrix4x4::TRS({1, 3, 0}, 0, {2, 2, 1}), material, target);
    EXPECT_EQ(testing::Mask(target.ColorBuffer(), testing::kClear),
              (std::vector<std::string>{"##..", "##..", "....", "...."}));
    // A quarter turn maps the quad onto itself exactly, so the same pixels are drawn.
    RenderTexture turned(4, 4);
    Graphics::DrawMeshNow(quad, Matrix4x4::TRS({1, 3, 0}, 90, {2, 2, 1}), material, turned);
    EXPECT_EQ(turned.ColorBuffer().GetPixels32(), target.ColorBuffer().GetPixels32());
}

}  // namespace
}  // namespace engine::render
