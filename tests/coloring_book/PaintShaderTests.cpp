/*
 * Draws with PaintShader into an 8 x 6 render texture and checks single pixels of the result. The
 * fixture builds a page and a material that fills the region left of the wall in red. The tests
 * change the material's textures and modes where they need to, draw with Graphics::Blit or with a
 * quad through DrawMeshNow, and read the picture back through At. A test that needs another
 * untouched page calls SetUp again, which replaces picture, textures and material together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "coloring_book/PaintShader.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace colorwood {
namespace {

using engine::core::Color;
using engine::core::Color32;
using engine::core::Vector4;
using engine::render::Graphics;
using engine::render::Material;
using engine::render::RenderTexture;
using engine::render::Texture2D;

constexpr int W = 8;
constexpr int H = 6;
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// A small page: white paper, a black wall down column 4, and a grey anti-aliased rim in
// column 3 (lighter than the wall, so it belongs to the left region).
class PaintShaderTest : public ::testing::Test {
protected:
    // Also called from inside tests to start over. Everything is made anew, so neither paint nor a
    // material setting from an earlier draw is left.
    void SetUp() override {
        lineArt = std::make_shared<Texture2D>(W, H);
        lineArt->Fill(kWhite);
        for (int y = 0; y < H; ++y) {
            lineArt->SetPixel32(4, y, kBlack);
            lineArt->SetPixel32(3, y, {128, 128, 128, 255});
        }
        picture = std::make_shared<RenderTexture>(W, H);
        // The picture starts as a copy of the line art, so a pixel the paint leaves alone still
        // equals lineArt at the same place.
        picture->ColorBuffer().SetPixels32(lineArt->Pixels());
        leftMask = std::make_shared<Texture2D>(W, H);
        // Columns 0 to 3 are the region, the grey rim in column 3 included. The other columns are
        // not set, and the tests count on them taking no paint.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < 4; ++x) leftMask->SetPixel32(x, y, kWhite);
        material = Material(PaintShader::Get());
        material.SetTexture("_MaskTex", leftMask);
        material.SetTexture("_OutlineTex", lineArt);
        material.SetVector("_Size", Vector4{W, H, 0, 0});
        material.SetColor("_Color", Color{1, 0, 0, 1});
        material.SetInt("_PlayMode", PaintShader::Colors);
        material.SetInt("_PaintMode", PaintShader::Fill);
    }

    Color32 At(int x, int y) const { return picture->ColorBuffer().GetPixel32(x, y); }

    std::shared_ptr<Texture2D> lineArt;
    std::shared_ptr<RenderTexture> picture;
    std::shared_ptr<Texture2D> leftMask;
    Material material;
};

TEST_F(PaintShaderTest, FillChangesOnlyTheMaskedPixelsAndKeepsTheLineArtOnTop) {
    Graphics::Blit(nullptr, *picture, material);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            // White paper times red gives plain red. In column 3 the grey is 128, and 128 / 255 of
            // full red comes out as 128.
            if (x < 3) {
                EXPECT_EQ(At(x, y), kRed);
            } else if (x == 3) {
                // The grey rim is multiplied, not left light: no white seam beside the line.
                EXPECT_EQ(At(x, y), (Color32{128, 0, 0, 255}));
            } else {
                EXPECT_EQ(At(x, y), lineArt->GetPixel32(x, y));
            }
        }
    }
}

TEST_F(PaintShaderTest, EachPlayModePaintsItsOwnSource) {
    auto checker = std::make_shared<Texture2D>(2, 2);
    checker->SetPixel32(0, 0, {0, 0, 255, 255});
    checker->SetPixel32(1, 0, {0, 255, 0, 255});
    checker->SetPixel32(0, 1, {0, 255, 0, 255});
    checker->SetPixel32(1, 1, {0, 0, 255, 255});
    // The expected colors of two neighbouring pixels: a 2 x 2 pattern drawn at its own size must
    // change between them, while the other two modes must not.
    struct Case {
        int playMode;
        Color32 at00;
        Color32 at10;
    };
    // Pattern: tiled at its own size in picture pixels. Glitter: the grey sparkle texture
    // tinted by the color (a black texel gives 60 % of the color, a white one sparkles).
    auto sparkle = std::make_shared<Texture2D>(2, 2);
    // With each texel black the glitter has no sparkle, whatever the rotation: 0.6 x 255 = 153.
    sparkle->Fill({0, 0, 0, 255});
    const Case cases[] = {
        {PaintShader::Colors, kRed, kRed},
        {PaintShader::Pattern, {0, 0, 255, 255}, {0, 255, 0, 255}},
        {PaintShader::Glitter, {153, 0, 0, 255}, {153, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "play mode " << c.playMode);
        // Without a fresh page, a mode that painted nothing could pass on the paint of the mode
        // before.
        SetUp();
        material.SetInt("_PlayMode", c.playMode);
        material.SetTexture("_PatterneTex", checker);
        material.SetTexture("_GlitterTex", sparkle);
        Graphics::Blit(nullptr, *picture, material);
        EXPECT_EQ(At(0, 0), c.at00);
        EXPECT_EQ(At(1, 0), c.at10);
        EXPECT_EQ(At(6, 0), kWhite);
    }
}

TEST_F(PaintShaderTest, GlitterRotationTurnsTheSparkles) {
    // White in column 0 and black in column 1: the stripes change along x only, so a quarter turn
    // makes them change along y.
    auto stripes = std::make_shared<Texture2D>(2, 2);
    stripes->SetPixel32(0, 0, kWhite);
    stripes->SetPixel32(0, 1, kWhite);
    stripes->SetPixel32(1, 0, {0, 0, 0, 255});
    stripes->SetPixel32(1, 1, {0, 0, 0, 255});
    material.SetInt("_PlayMode", PaintShader::Glitter);
    material.SetTexture("_GlitterTex", stripes);
    material.SetTexture("_MaskTex", Texture2D::WhiteTexture());
    material.SetTexture("_OutlineTex", nullptr);
    std::vector<Color32> unturned;
    for (float rotation : {0.0f, 90.0f}) {
        picture->Clear(Color::White());
        material.SetFloat("_Rotation", rotation);
        Graphics::Blit(nullptr, *picture, material);
        const auto pixels = picture->ColorBuffer().GetPixels32();
        if (unturned.empty()) {
            unturned = pixels;
        } else {
            EXPECT_NE(pixels, unturned) << "a turned glitter must sparkle in other places";
        }
    }
}

TEST_F(PaintShaderTest, StampsAreRoundAndStickersKeepTheirCorners) {
    // Covers pixels 0 to 5 both ways, with its middle at (3, 3). The centre of pixel (2, 2) lies
    // 0.24 of the radius from there, that of pixel (0, 0) 1.18 radii away on the diagonal.
    auto stamp = engine::render::Mesh::Quad({0, 0, 6, 6});
    material.SetTexture("_MaskTex", Texture2D::WhiteTexture());
    material.SetInt("_PaintMode", PaintShader::Stamp);
    Graphics::DrawMeshNow(stamp, engine::core::Matrix4x4::Identity(), material, *picture);
    EXPECT_EQ(At(2, 2), kRed) << "the stamp's middle is painted";
    EXPECT_EQ(At(0, 0), kWhite) << "the stamp's corner is outside its circle";

    SetUp();
    auto sticker = std::make_shared<Texture2D>(2, 2);
    sticker->Fill({0, 200, 0, 255});
    material.SetTexture("_MaskTex", Texture2D::WhiteTexture());
    material.SetInt("_PaintMode", PaintShader::Stamp);
    material.SetInt("_PlayMode", PaintShader::Sticker);
    material.SetTexture("_StickerTex", sticker);
    Graphics::DrawMeshNow(stamp, engine::core::Matrix4x4::Identity(), material, *picture);
    EXPECT_EQ(At(0, 0), (Color32{0, 200, 0, 255}));
    // The mask is white here, so the sticker does reach the wall; its green of 200 times the
    // wall's 0 gives black.
    EXPECT_EQ(At(4, 5), kBlack) << "the wall stays on top of the sticker";
}

TEST_F(PaintShaderTest, ADrawThatSamplesThePictureReadsItAsItWasBeforeTheDraw) {
    // The picture drawn into itself mirrored: pixels on the right read pixels on the left that
    // the same draw has already painted, unless the draw reads a copy.
    for (int x = 0; x < W; ++x)
        picture->ColorBuffer().SetPixel32(x, 0, {static_cast<std::uint8_t>(20 * x), 0, 0, 255});
    const auto before = picture->ColorBuffer().GetPixels32();
    auto mirrored = engine::render::Mesh::Quad({0, 0, W, H});
    // u runs from 1 down to 0 across the picture and v stays as it is, so column x samples column
    // 7 - x.
    mirrored.SetUVs({{1, 0}, {1, 1}, {0, 1}, {0, 0}});
    material.SetTexture("_MaskTex", Texture2D::WhiteTexture());
    material.SetTexture("_OutlineTex", nullptr);
    material.SetInt("_PlayMode", PaintShader::Sticker);
    material.SetTexture("_StickerTex", *picture);
    Graphics::DrawMeshNow(mirrored, engine::core::Matrix4x4::Identity(), material, *picture);
    for (int x = 0; x < W; ++x) {
        // Column 0 ends up with column 7's red of 140. If the draw read its own output from left
        // to right, column 4 would find 80 in column 3 in place of 60.
        EXPECT_EQ(At(x, 0), before[static_cast<std::size_t>(W - 1 - x)]) << "column " << x;
    }
}

}  // namespace
}  // namespace colorwood
