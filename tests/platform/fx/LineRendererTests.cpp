/*
 * Tests the line renderer at two levels. The LineMesh tests call BuildMesh directly and check
 * vertices, colours and texture coordinates by hand calculation, including corners, repeated
 * points and lines too short to draw. The last test puts a LineRenderer in front of a camera and
 * reads back pixels, which also shows that changed points reach the drawn mesh. BuildMesh writes
 * into a mesh supplied by the caller, and the tests reuse one mesh across calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace engine::fx {
namespace {

using core::Color;
using core::Vector3;

void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}

TEST(LineMesh, AStraightLineIsABandOfItsWidthWithColorsAlongIt) {
    render::Mesh mesh;
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    LineRenderer::BuildMesh(points, 0.2f, 0.6f, Gradient::TwoColors({1, 0, 0, 1}, {0, 0, 1, 1}),
                            mesh);
    // Two vertices for each of the 3 points, the left one at 2i and the right one at 2i + 1. The 2
    // segments have two triangles each, which makes 12 indices.
    ASSERT_EQ(mesh.vertexCount(), 6);
    EXPECT_EQ(mesh.triangles().size(), 12u);
    // Left of the direction of travel (+y) first; width 0.2 -> 0.6 over the length 3.
    ExpectNear(mesh.vertices()[0], {0, 0.1f, 0}, "start, left");
    ExpectNear(mesh.vertices()[1], {0, -0.1f, 0}, "start, right");
    // At x = 1 a third of the length is done, so the width is 0.2 + 0.4/3 and half of it is 0.1 +
    // 0.4/6.
    ExpectNear(mesh.vertices()[2], {1, 0.1f + 0.4f / 6.0f, 0}, "a third of the way");
    ExpectNear(mesh.vertices()[5], {3, -0.3f, 0}, "end, right");
    EXPECT_EQ(mesh.colors()[0], (core::Color32{255, 0, 0, 255}));
    EXPECT_EQ(mesh.colors()[5], (core::Color32{0, 0, 255, 255}));
    // A third of the way gives 2/3 red and 1/3 blue. Going by point index, the middle point would
    // get half of each.
    EXPECT_EQ(mesh.colors()[2], core::Color32::FromColor({2.0f / 3.0f, 0, 1.0f / 3.0f, 1}))
        << "the gradient follows the length, not the point index";
    // The texture's x coordinate is the share of the length as well, 1 of 3 here.
    EXPECT_FLOAT_EQ(mesh.uv()[2].x, 1.0f / 3.0f);
}

TEST(LineMesh, CornersAreMitredAndHairpinsLimited) {
    render::Mesh mesh;
    const Gradient white;
    // A right angle: the corner's vertices sit on the diagonal, sqrt(2) x half the width out.
    LineRenderer::BuildMesh(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.2f, 0.2f,
                            white, mesh);
    // Half the width is 0.1, so the corner's two vertices lie 0.1 away from (1, 0) in both x and
    // y, on opposite sides.
    ExpectNear(mesh.vertices()[2], {0.9f, 0.1f, 0}, "inner corner");
    ExpectNear(mesh.vertices()[3], {1.1f, -0.1f, 0}, "outer corner");
    // Straight back: the miter would be endless; it stays at twice the width.
    LineRenderer::BuildMesh(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0.001f, 0}}, 0.2f, 0.2f,
                            white, mesh);
    // The line runs from x = 0 to 1. The bounds allow a vertex 0.2 beyond either end and 0.2 above
    // or below, plus a small rounding margin.
    for (const Vector3& v : mesh.vertices()) {
        EXPECT_LE(std::fabs(v.x - 0.5f), 0.5f + 0.2f + 1e-4f);
        EXPECT_LE(std::fabs(v.y), 0.2f + 1e-4f);
    }
}

TEST(LineMesh, RepeatedPointsAndShortLinesGiveNoNaN) {
    render::Mesh mesh;
    // A line starts with two equal points, as a stroke does on its first touch.
    LineRenderer::BuildMesh(std::vector<Vector3>{{2, 2, 0}, {2, 2, 0}}, 0.1f, 0.1f, Gradient(),
                            mesh);
    // A line of no length has no direction to work from, yet it still gets two vertices for each
    // point, with finite positions.
    ASSERT_EQ(mesh.vertexCount(), 4);
    for (const Vector3& v : mesh.vertices()) {
        EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
    }
    // The doubled point in the middle makes a segment of length zero. Both of its copies must
    // still sit at half the width, 0.05, from the line.
    LineRenderer::BuildMesh(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.1f,
                            0.1f, Gradient(), mesh);
    for (const Vector3& v : mesh.vertices()) EXPECT_NEAR(std::fabs(v.y), 0.05f, 1e-5f);
    // A single point makes no line. The mesh still holds the previous line, so a count of zero
    // also shows that old content is cleared.
    LineRenderer::BuildMesh(std::vector<Vector3>{{0, 0, 0}}, 0.1f, 0.1f, Gradient(), mesh);
    EXPECT_EQ(mesh.vertexCount(), 0);
}

TEST(LineRenderer, DrawsItsPointsThroughACamera) {
    core::Log::SetEcho(false);
    core::Engine engine;
    auto target = std::make_shared<render::RenderTexture>(8, 8);
    core::GameObject* eye = core::GameObject::Create("Camera");
    eye->transform()->SetLocalPosition({4, 4, -10});
    auto* camera = eye->AddComponent<render::Camera>();
    // Half the view's height is 4 and the target is 8 by 8, so with the camera at (4, 4) one world
    // unit covers one pixel.
    camera->orthographicSize = 4;
    camera->SetTargetTexture(target);
    auto* line = core::GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 4, 0}, {8, 4, 0}});
    line->SetWidth(2, 2);
    line->SetColors({0, 1, 0, 1}, {0, 1, 0, 1});
    camera->Render();
    const render::Texture2D& pixels = target->ColorBuffer();
    for (int y = 0; y < 8; ++y) {
        // A line of width 2 along y = 4 covers y from 3 to 5, which is pixel rows 3 and 4.
        const bool inBand = y == 3 || y == 4;
        EXPECT_EQ(pixels.GetPixel32(5, y).g, inBand ? 255 : 0) << "row " << y;
    }
    line->SetPositionCount(1);
    camera->Render();
    EXPECT_EQ(target->ColorBuffer().GetPixel32(5, 4).g, 0) << "one point draws nothing";
    line->SetPositions({{4, 0, 0}, {4, 8, 0}});
    line->SetWidth(2, 2);
    camera->Render();
    // Row 1 lay outside the old horizontal band, so green here can only come from the new vertical
    // line, which covers columns 3 and 4.
    EXPECT_EQ(target->ColorBuffer().GetPixel32(4, 1).g, 255) << "new points redraw the mesh";
}

}  // namespace
}  // namespace engine::fx
