/*
 * Checks the geometry that an image builds for partial fills, sprites and aspect fitting, and the
 * vertex builder that turns quads and triangles into a mesh. Fill results are tested twice: as lit
 * pixels on an 8 x 8 screen, and as mesh points scaled to the unit square. The pixel test runs
 * through Fill(), which applies the settings, clears the screen and renders. The mesh tests render
 * nothing and rely on mesh() to reflect the latest settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/VertexHelper.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using core::Color32;
using core::Vector2;
using Method = Image::FillMethod;

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kNone{0, 0, 0, 0};

// An 8 x 8 filled image covering the whole 8 x 8 screen.
class ImageFillTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        image = ColorBox("Fill", canvas->gameObject(), 0, 0, 8, 8, core::Color::White());
        image->SetType(Image::Type::Filled);
    }
    void Fill(Method method, int origin, bool clockwise, float amount) {
        // Keep the method ahead of the origin, because the range an origin is clamped to depends
        // on the method.
        image->SetFillMethod(method);
        image->SetFillOrigin(origin);
        image->SetFillClockwise(clockwise);
        image->SetFillAmount(amount);
        // A fill leaves its unlit pixels untouched, so the result of the previous case would show
        // through without this.
        render::Screen::Framebuffer().Clear(core::Color::Clear());
        Frame();
    }

    Image* image = nullptr;
};

struct FillCase {
    const char* name;
    Method method;
    int origin;
    bool clockwise;
    float amount;
    // Tells for a pixel whether the fill covers it. Being a std::function, it lets lambdas of
    // different types sit in one array.
    std::function<bool(int, int)> lit;
};

TEST_F(ImageFillTest, FilledPixelsForEachMethod) {
    // The amounts put the edge of the fill on pixel borders, so no pixel is half covered: 0.25 * 8
    // gives 2 columns and 0.125 * 8 gives 1 row. A clockwise turn from the bottom goes to the left
    // first, so its first quarter is the lower left. Three quarters clockwise from the left pass
    // the top, right and bottom and leave out that same corner.
    const FillCase cases[] = {
        {"horizontal from the left", Method::Horizontal, Image::Left, true, 0.25f, [](int x, int) { return x < 2; }},
        {"horizontal from the right", Method::Horizontal, Image::Right, true, 0.5f, [](int x, int) { return x >= 4; }},
        {"vertical from the bottom", Method::Vertical, Image::Bottom, true, 0.75f, [](int, int y) { return y < 6; }},
        {"vertical from the top", Method::Vertical, Image::Top, true, 0.125f, [](int, int y) { return y >= 7; }},
        {"quarter clockwise from the bottom", Method::Radial360, Image::Bottom360, true, 0.25f,
         [](int x, int y) { return x < 4 && y < 4; }},
        {"quarter anticlockwise from the bottom", Method::Radial360, Image::Bottom360, false, 0.25f,
         [](int x, int y) { return x >= 4 && y < 4; }},
        {"half clockwise from the top", Method::Radial360, Image::Top360, true, 0.5f, [](int x, int) { return x >= 4; }},
        {"three quarters clockwise from the left", Method::Radial360, Image::Left360, true, 0.75f,
         [](int x, int y) { return !(x < 4 && y < 4); }},
        {"half of a half-disc on the bottom, clockwise", Method::Radial180, Image::Bottom180, true, 0.5f,
         [](int x, int) { return x < 4; }},
        {"half of a half-disc on the bottom, anticlockwise", Method::Radial180, Image::Bottom180, false, 0.5f,
         [](int x, int) { return x >= 4; }},
        {"half of a half-disc on the left, clockwise", Method::Radial180, Image::Left180, true, 0.5f,
         [](int, int y) { return y >= 4; }},
        {"nothing", Method::Radial360, Image::Bottom360, true, 0.0f, [](int, int) { return false; }},
        {"everything", Method::Radial90, Image::TopRight, true, 1.0f, [](int, int) { return true; }},
    };
    for (const FillCase& c : cases) {
        // All cases share one assertion, so the name is needed to tell which of them failed.
        SCOPED_TRACE(c.name);
        Fill(c.method, c.origin, c.clockwise, c.amount);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(c.lit(x, y) ? kWhite : kNone, Pixel(x, y)) << "pixel (" << x << ", " << y << ")";
            }
        }
    }
}

// The outline of a fill, as the unit-square points of its mesh.
std::vector<Vector2> Outline(Image& image) {
    const render::Mesh& mesh = image.mesh();
    const core::Rect r = image.GetPixelAdjustedRect();
    std::vector<Vector2> points;
    for (const core::Vector3& v : mesh.vertices()) {
        // Subtracting the corner and dividing by the size removes pivot and scale, so the expected
        // points hold for any rectangle whose width and height are not zero. In a 40 x 20 one, the
        // far corner becomes (1, 1).
        points.push_back({(v.x - r.x) / r.width, (v.y - r.y) / r.height});
    }
    return points;
}

void ExpectPoints(const std::vector<Vector2>& expected, const std::vector<Vector2>& actual) {
    // A size mismatch has to end the function here, or the loop could read past the end of the
    // shorter list.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x, actual[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(expected[i].y, actual[i].y, 1e-5f) << "point " << i;
    }
}

TEST_F(ImageFillTest, RadialMeshesAreFansFromTheCentre) {
    // The rectangle is not square on purpose. Half of the quarter turn must end in the corner (1,
    // 1), whereas a true 45 degree ray would leave a 40 x 20 box at (0.5, 1).
    image->rectTransform()->SetSizeDelta({40, 20});
    image->SetFillMethod(Method::Radial90);
    image->SetFillOrigin(Image::BottomLeft);
    image->SetFillAmount(0.5f);
    // Clockwise from the left edge to the diagonal, measured in the rectangle's proportions.
    ExpectPoints({{0, 0}, {0, 1}, {1, 1}}, Outline(*image));
    EXPECT_EQ(3u, image->mesh().triangles().size());

    image->SetFillClockwise(false);
    ExpectPoints({{0, 0}, {1, 0}, {1, 1}}, Outline(*image));

    image->SetFillMethod(Method::Radial360);
    image->SetFillOrigin(Image::Right360);
    // 0.375 of a full turn is 135 degrees, and the direction is still anticlockwise from above.
    // Four points with the centre as the hub make two triangles, hence 6 indices.
    image->SetFillAmount(0.375f);
    // Anticlockwise from the right edge past the top-right corner to the top-left corner.
    ExpectPoints({{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0, 1}}, Outline(*image));
    EXPECT_EQ(6u, image->mesh().triangles().size());

    // An amount this close to zero counts as empty and gives no triangles, not one very thin
    // sliver.
    image->SetFillAmount(0.0005f);
    EXPECT_TRUE(image->mesh().triangles().empty());
}

TEST_F(ImageFillTest, TextureCoordinatesFollowTheFilledPart) {
    auto texture = std::make_shared<render::Texture2D>(8, 4);
    // The sprite is the right half of the texture, u from 0.5 to 1. Filling half of it from the
    // left must stop at 0.5 + 0.5 * 0.5 = 0.75, so the picture is cut off and not squeezed.
    image->SetSprite(Sprite::Create(texture, {4, 0, 4, 4}));
    image->SetFillMethod(Method::Horizontal);
    image->SetFillOrigin(Image::Left);
    image->SetFillAmount(0.5f);
    const auto& uv = image->mesh().uv();
    ASSERT_EQ(4u, uv.size());
    // Each starts at the opposite end of the 0 to 1 range, so the first coordinate read replaces
    // them.
    float uMin = 1, uMax = 0;
    for (Vector2 t : uv) {
        uMin = std::min(uMin, t.x);
        uMax = std::max(uMax, t.x);
    }
    EXPECT_FLOAT_EQ(0.5f, uMin);
    EXPECT_FLOAT_EQ(0.75f, uMax);
}

TEST_F(ImageFillTest, FillSettingsAreClampedAndMarkTheMeshDirty) {
    image->SetFillAmount(2.0f);
    EXPECT_FLOAT_EQ(1.0f, image->fillAmount());
    image->SetFillAmount(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, image->fillAmount());
    // NaN compares false with both limits, so a plain clamp would let it through. It has to read
    // back as 0.
    image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(0.0f, image->fillAmount());
    image->SetFillMethod(Method::Vertical);
    // Vertical has two origins, numbered 0 and 1, so 7 is cut to 1.
    image->SetFillOrigin(7);
    EXPECT_EQ(1, image->fillOrigin());
    // Clears the dirt left by the setters above, so the count taken next rises by exactly one for
    // the single change that follows.
    image->Rebuild();
    const int builds = image->rebuildCount();
    image->SetFillAmount(0.5f);
    EXPECT_TRUE(image->verticesDirty());
    image->Rebuild();
    EXPECT_EQ(builds + 1, image->rebuildCount());
}

TEST_F(ImageFillTest, PreserveAspectFitsThePictureAroundThePivot) {
    auto texture = std::make_shared<render::Texture2D>(20, 10);
    image->SetSprite(Sprite::Create(texture));
    image->SetType(Image::Type::Simple);
    image->rectTransform()->SetSizeDelta({100, 100});
    image->rectTransform()->SetPivot({0.5f, 0.5f});
    // The picture is twice as wide as high, so in a 100 x 100 box it becomes 100 x 50. Around a
    // centred pivot that gives x from -50 to 50 and y from -25 to 25, read from the lower-left
    // vertex 0 and the upper-right vertex 2.
    image->SetPreserveAspect(true);
    const auto& vertices = image->mesh().vertices();
    ASSERT_EQ(4u, vertices.size());
    EXPECT_FLOAT_EQ(-50.0f, vertices[0].x);
    EXPECT_FLOAT_EQ(-25.0f, vertices[0].y);
    EXPECT_FLOAT_EQ(50.0f, vertices[2].x);
    EXPECT_FLOAT_EQ(25.0f, vertices[2].y);

    // The box now runs from y = 0 to 100. A picture centred in it would start at 25, so the 0
    // expected here shows that the pivot decides where the spare space goes.
    image->rectTransform()->SetPivot({0.5f, 0.0f});
    EXPECT_FLOAT_EQ(0.0f, image->mesh().vertices()[0].y) << "a bottom pivot keeps the picture at the bottom";

    image->SetNativeSize();
    EXPECT_FLOAT_EQ(20.0f, image->rectTransform()->rect().width);
    EXPECT_FLOAT_EQ(10.0f, image->rectTransform()->rect().height);
}

TEST(VertexHelperTest, QuadsAndBadIndices) {
    core::Log::SetEcho(false);
    VertexHelper vh;
    const UIVertex quad[4] = {{{0, 0, 0}, {255, 0, 0, 255}, {0, 0}},
                              {{0, 1, 0}, {255, 0, 0, 255}, {0, 1}},
                              {{1, 1, 0}, {255, 0, 0, 255}, {1, 1}},
                              {{1, 0, 0}, {255, 0, 0, 255}, {1, 0}}};
    vh.AddUIVertexQuad(quad);
    vh.AddUIVertexQuad(quad);
    EXPECT_EQ(8, vh.currentVertCount());
    EXPECT_EQ(12, vh.currentIndexCount());
    // Each quad becomes two triangles that share a diagonal. The second quad repeats the pattern
    // with 4 added, the number of vertices already present.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}),
              std::vector<int>(vh.indices().begin(), vh.indices().end()));
    UIVertex v;
    // Vertex 6 is the third corner of the second quad, since 6 - 4 = 2, and so lies at (1, 1, 0).
    // The call fills a copy, and a change to it reaches the builder only through SetUIVertex.
    vh.PopulateUIVertex(v, 6);
    EXPECT_EQ((core::Vector3{1, 1, 0}), v.position);
    v.color = {0, 0, 255, 255};
    vh.SetUIVertex(v, 6);
    vh.SetUIVertex(v, 99);  // ignored
    render::Mesh mesh;
    vh.FillMesh(mesh);
    EXPECT_EQ(8, mesh.vertexCount());
    EXPECT_EQ((Color32{0, 0, 255, 255}), mesh.colors()[6]);
    EXPECT_EQ(12u, mesh.triangles().size());

    core::LogCapture log;
    // With 8 vertices the last valid index is 7. The bad triangle is accepted here and reported by
    // FillMesh.
    vh.AddTriangle(0, 1, 8);
    vh.FillMesh(mesh);
    // The same mesh held 8 vertices from the earlier fill, so 0 shows that a failed fill empties
    // it and does not leave the old contents.
    EXPECT_EQ(0, mesh.vertexCount());
    EXPECT_TRUE(log.Contains("VertexHelper: triangle index 8 is outside 8 vertices"));
}

}  // namespace
}  // namespace engine::ui
