/*
 * Checks the state held by materials, shaders and meshes, without drawing anything. Materials are
 * tested for property defaults, shared textures, independent copies and a version number that
 * moves with each set. Meshes are tested for keeping their attribute arrays in step with the
 * vertex count, whether input is replaced, refused or partly rewritten. Refused input is reported
 * through the log, so the fixture captures log messages for the tests to search.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace engine::render {
namespace {

using core::Color;
using core::Color32;
using core::Vector2;
using core::Vector3;
using core::Vector4;

class MaterialTest : public ::testing::Test {
protected:
    // Stops messages from being echoed, since several tests provoke them on purpose; the capture
    // below still receives them.
    void SetUp() override { core::Log::SetEcho(false); }
    core::LogCapture log;
};

TEST_F(MaterialTest, PropertiesReadBackAndFallBackToTheShaderDefaults) {
    // The empty function is enough because this shader never draws; only its table of properties
    // and defaults matters here.
    const auto shader = std::make_shared<const Shader>(
        "Test/Paint", ShaderFunction{},
        std::vector<ShaderProperty>{{"_PlayMode", ShaderPropertyType::Float, {1, 0, 0, 0}},
                                    {"_Color", ShaderPropertyType::Color, {1, 0.5f, 0, 1}},
                                    {"_MaskTex", ShaderPropertyType::Texture, {}}});
    Material material(shader);
    EXPECT_TRUE(material.HasProperty("_PlayMode"));
    EXPECT_TRUE(material.HasProperty("_MaskTex"));
    EXPECT_FALSE(material.HasProperty("_Size"));
    EXPECT_EQ(material.GetFloat("_PlayMode"), 1.0f);
    EXPECT_EQ(material.GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
    // A name that is neither declared by the shader nor set on the material reads as zero rather
    // than failing.
    EXPECT_EQ(material.GetFloat("_Unknown"), 0.0f);

    material.SetInt("_PlayMode", 4);
    material.SetVector("_Size", {512, 256, 0, 0});
    material.SetColor("_Color", {0, 0, 1, 0.5f});
    EXPECT_EQ(material.GetInt("_PlayMode"), 4);
    // Setting a value is enough to make a property exist, even though the shader does not declare
    // this one.
    EXPECT_TRUE(material.HasProperty("_Size"));
    EXPECT_EQ(material.GetVector("_Size"), (Vector4{512, 256, 0, 0}));
    EXPECT_EQ(material.GetVector("_Color"), (Vector4{0, 0, 1, 0.5f}));  // one table for both
    EXPECT_EQ(material.color(), (Color{0, 0, 1, 0.5f}));

    // A copy has its own values.
    Material copy(material);
    copy.SetFloat("_PlayMode", 2);
    // Still the 4 written by SetInt above, which also shows that integers and floats are kept
    // under one entry.
    EXPECT_EQ(material.GetFloat("_PlayMode"), 4.0f);
    EXPECT_EQ(copy.GetFloat("_PlayMode"), 2.0f);
}

TEST_F(MaterialTest, TexturesAndRenderTargetsAreSharedNotCopied) {
    Material material;
    EXPECT_EQ(material.shader()->name(), "UI/Default");
    EXPECT_EQ(material.blend, BlendState::AlphaBlend());
    EXPECT_EQ(material.mainTexture(), nullptr);
    EXPECT_EQ(material.color(), Color::White());

    RenderTexture target(2, 2);
    material.SetTexture("_MainTex", target);
    // Cleared after it was bound, yet the material sees the red pixels, so it refers to the
    // target's own picture and not to a snapshot.
    target.Clear({1, 0, 0, 1});
    EXPECT_EQ(material.mainTexture()->GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
    // Lists just the textures that are bound now; setting null below takes the name out again.
    EXPECT_EQ(material.TexturePropertyNames(), std::vector<std::string>{"_MainTex"});
    material.SetTexture("_MainTex", nullptr);
    EXPECT_EQ(material.mainTexture(), nullptr);
    EXPECT_TRUE(material.TexturePropertyNames().empty());
}

TEST_F(MaterialTest, TheVersionChangesWithEverySetAndOnlyThen) {
    Material material;
    Material other;
    EXPECT_NE(material.version(), other.version()) << "two materials never share a number";
    auto texture = std::make_shared<Texture2D>(1, 1);
    using Set = std::function<void(Material&)>;
    // The order matters: the second entry repeats the first with the same value, to show that a
    // set counts even when nothing differs afterwards.
    const std::vector<std::pair<const char*, Set>> sets = {
        {"float", [](Material& m) { m.SetFloat("_PlayMode", 1); }},
        {"the same float again", [](Material& m) { m.SetFloat("_PlayMode", 1); }},
        {"vector", [](Material& m) { m.SetVector("_Size", {2, 3, 0, 0}); }},
        {"color", [](Material& m) { m.SetColor("_Color", Color::White()); }},
        {"texture", [texture](Material& m) { m.SetTexture("_MainTex", texture); }},
        {"texture cleared", [](Material& m) { m.SetTexture("_MainTex", nullptr); }},
        {"shader", [](Material& m) { m.SetShader(Shader::BlitCopy()); }},
    };
    for (const auto& [what, set] : sets) {
        const std::uint64_t before = material.version();
        // The reads sit between taking the number and comparing it, so a getter that touched the
        // version would be caught.
        material.GetFloat("_PlayMode");
        material.GetTexture("_MainTex");
        EXPECT_EQ(material.version(), before) << "reading changes nothing";
        set(material);
        EXPECT_NE(material.version(), before) << what;
    }
    const Material copy = material;
    EXPECT_EQ(copy.version(), material.version()) << "a copy has the same state";
    // Both materials now share one number. Making the same change to each must still give two
    // different numbers, so equal versions mean equal state, but equal values need not mean equal
    // versions.
    other = material;
    other.SetFloat("_PlayMode", 3);
    material.SetFloat("_PlayMode", 3);
    EXPECT_NE(other.version(), material.version()) << "the same change on two copies";
}

TEST_F(MaterialTest, ShadersAreFoundByName) {
    EXPECT_EQ(Shader::Find("UI/Default"), Shader::UIDefault());
    EXPECT_EQ(Shader::Find("Hidden/BlitCopy"), Shader::BlitCopy());
    auto glow = std::make_shared<const Shader>("Test/Glow", ShaderFunction{});
    Shader::Register(glow);
    EXPECT_EQ(Shader::Find("Test/Glow"), glow);
    // A failed lookup returns null and logs the name, whereas a material built from null, as
    // below, falls back to the default UI shader.
    EXPECT_EQ(Shader::Find("Test/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Shader not found: Test/Missing"));
    Material fallback(nullptr);
    EXPECT_EQ(fallback.shader(), Shader::UIDefault());
    EXPECT_TRUE(log.Contains("no shader given"));
}

TEST_F(MaterialTest, MeshKeepsItsArraysConsistent) {
    Mesh mesh = Mesh::Quad({1, 2, 3, 4});
    // The rectangle is x, y, width, height, so x runs from 1 to 4 and y from 2 to 6. Corners go
    // bottom-left, top-left, top-right, bottom-right.
    EXPECT_EQ(mesh.vertices(),
              (std::vector<Vector3>{{1, 2, 0}, {1, 6, 0}, {4, 6, 0}, {4, 2, 0}}));
    EXPECT_EQ(mesh.uv(), (std::vector<Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Stored as a centre and half sizes: (1 + 4) / 2 = 2.5 and 3 / 2 = 1.5 in x.
    EXPECT_EQ(mesh.bounds(), (Bounds{{2.5f, 4, 0}, {1.5f, 2, 0}}));

    mesh.name = "stamp";
    // With 4 vertices the valid indices are 0 to 3, so 4 is the first one out of range.
    mesh.SetTriangles({0, 1, 4});
    EXPECT_TRUE(log.Contains("Mesh 'stamp': triangle index 4 is outside 4 vertices"));
    mesh.SetTriangles({0, 1});
    EXPECT_TRUE(log.Contains("2 triangle indices is not a multiple of 3"));
    mesh.SetColors(std::vector<Color32>(3));
    EXPECT_TRUE(log.Contains("3 colors given for 4 vertices"));
    // The three refused calls left the arrays as Quad made them: two triangles and one color per
    // vertex.
    EXPECT_EQ(mesh.triangles().size(), 6u);
    EXPECT_EQ(mesh.colors().size(), 4u);

    // Shrinking the vertices drops what no longer fits, so the mesh stays drawable.
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // Colors and coordinates are dropped whole rather than cut to three entries. Triangles are
    // judged one by one: (0, 1, 2) still fits, while (0, 2, 3) refers to the vertex that has gone.
    EXPECT_TRUE(mesh.colors().empty());
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.Contains("triangles past 3 vertices removed"));

    mesh.RecalculateNormals();
    // (0,0) -> (0,1) -> (1,1) turns clockwise seen from +z, so the face looks down -z.
    EXPECT_EQ(mesh.normals(), std::vector<Vector3>(3, Vector3{0, 0, -1}));
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    // With no vertices there is nothing to enclose, so the result is the default value and not the
    // old bounds.
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.bounds(), Bounds{});
}

TEST_F(MaterialTest, MeshRewritesAttributeRangesInPlaceOnlyWhenTheyFit) {
    Mesh mesh;
    mesh.SetVertices(std::vector<Vector3>(4));
    const Color32 red{255, 0, 0, 255};
    const Color32 blue{0, 0, 255, 255};
    // No color array yet: nothing to rewrite, and none is made up.
    EXPECT_FALSE(mesh.SetColorsAt(0, std::vector<Color32>{red}));
    EXPECT_TRUE(mesh.colors().empty());

    mesh.SetColors(std::vector<Color32>(4, blue));
    // Value-initialised to zeros, which is what the final comparison expects wherever nothing was
    // rewritten.
    mesh.SetUVs(std::vector<Vector2>(4));
    EXPECT_TRUE(mesh.SetColorsAt(1, std::vector<Color32>{red, red}));
    EXPECT_EQ(mesh.colors(), (std::vector<Color32>{blue, red, red, blue}));
    EXPECT_TRUE(mesh.SetUVsAt(3, std::vector<Vector2>{{0.5f, 1}}));
    EXPECT_EQ(mesh.uv()[3], (Vector2{0.5f, 1}));
    // An empty range starting exactly at the end is accepted, because 4 + 0 does not exceed 4.
    EXPECT_TRUE(mesh.SetColorsAt(4, std::vector<Color32>{}));

    // Ranges reaching past the end or starting before the first vertex change nothing.
    struct Case {
        int first;
        std::size_t count;
    };
    // Indices 3 + 2 reach past 4, -1 starts too early, 5 starts past the end even with nothing to
    // write, and 5 entries from 0 are one too many.
    for (const Case c : {Case{3, 2}, Case{-1, 1}, Case{5, 0}, Case{0, 5}}) {
        EXPECT_FALSE(mesh.SetColorsAt(c.first, std::vector<Color32>(c.count, Color32{})))
            << c.first << " +" << c.count;
        EXPECT_FALSE(mesh.SetUVsAt(c.first, std::vector<Vector2>(c.count, Vector2{9, 9})))
            << c.first << " +" << c.count;
    }
    // A refused call must not write the part that would have fitted: for the range at 3 with two
    // entries, element 3 is still blue.
    EXPECT_EQ(mesh.colors(), (std::vector<Color32>{blue, red, red, blue}));
    EXPECT_EQ(mesh.uv(), (std::vector<Vector2>{{0, 0}, {0, 0}, {0, 0}, {0.5f, 1}}));
}

}  // namespace
}  // namespace engine::render
