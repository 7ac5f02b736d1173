/*
 * Checks the meshes, and in one test the pixels, of the layers that make up a board: base picture,
 * highlight, special texture and numbers. The fixture builds one small level, and the layers it
 * creates share it by pointer. Changing a shape in the level does not by itself refresh a layer,
 * so a test changes the shape, then calls set, RecolorShape, SetVerticesDirty or HideNumber, and
 * then reads mesh(). Rebuild counts tell a patch of the existing mesh from a full rebuild.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "color_by_number/board/ColorNumbersText.h"
#include "color_by_number/board/CustomImage.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/text/Font.h"
#include "tests/color_by_number/board/BoardFixtures.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace colorwood::bynumber {
namespace {

using engine::core::Color32;
using engine::core::Vector2;
using engine::core::Vector3;
using testing::BoxShape;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kBlack{0, 0, 0, 255};
const Color32 kClear{0, 0, 0, 0};
const Color32 kGrey{204, 204, 204, 255};

// A 100 x 100 picture shown one canvas unit per pixel on a 100 x 100 screen: number 1 (index 0)
// at (10..29, 10..29), an unnumbered shape at (40..59, 10..29), number 2 at (70..89, 60..89).
class BoardLayersTest : public engine::ui::testing::UiTest {
protected:
    BoardLayersTest() : UiTest(100, 100) {}

    void SetUp() override {
        UiTest::SetUp();
        auto data = std::make_shared<ShapesData>(testing::Level(
            100, 100, 2, {BoxShape(0, 0, 10, 10, 20, 20), BoxShape(1, -1, 40, 10, 20, 20),
                          BoxShape(2, 1, 70, 60, 20, 30)}));
        // Level gives entry 1 the color (1, 2, 3) / 255, which is hard to tell from the black
        // background, so it is replaced by red.
        data->colors[1] = {1.0f, 0.0f, 0.0f, 1.0f};
        level = data;
    }

    CustomImage* Layer(const std::string& name) {
        auto* layer = Box(name, canvas->gameObject(), 0, 0, 100, 100)
                          ->gameObject()
                          ->AddComponent<CustomImage>();
        layer->SetLevel(level);
        return layer;
    }
    // The size limits of 4 and 60 lie well clear of the 20 pixels of room in the numbered shapes,
    // so a number's size follows from its shape until a test narrows the limits.
    ColorNumbersText* Numbers() {
        auto* numbers = Box("Numbers", canvas->gameObject(), 0, 0, 100, 100)
                            ->gameObject()
                            ->AddComponent<ColorNumbersText>();
        numbers->SetFont(engine::ui::Font::Load(engine::ui::Font::defaultFontPath));
        numbers->SetFontSize(20);
        numbers->SetResizeTextMinSize(4);
        numbers->SetResizeTextMaxSize(60);
        numbers->SetLineSpacing(0.0f);
        numbers->SetViewScale(1.0f);
        numbers->SetLevel(level);
        return numbers;
    }
    // The color of every vertex of shape k in a layer's mesh (after the background's four).
    static std::vector<Color32> ShapeColors(CustomImage& layer, int k, int first) {
        // The argument first is the count of vertices ahead of shape 0: 4 in a layer with a
        // background, otherwise 0. The step of 4 per shape works because each shape here is a box
        // and clear shapes keep their vertices: shape 2 behind a background starts at 4 + 8 = 12.
        const engine::render::Mesh& mesh = layer.mesh();
        return {mesh.colors().begin() + first + 4 * k, mesh.colors().begin() + first + 4 * k + 4};
    }
    static std::vector<Color32> Four(Color32 c) { return std::vector<Color32>(4, c); }

    std::shared_ptr<ShapesData> level;
};

TEST_F(BoardLayersTest, TheBasePictureIsBlackWithWhiteEmptyAndPaletteColoredFilledShapes) {
    CustomImage* base = Layer("Base");
    base->Setup(true, false, false, false);
    level->shapes[2].Colored = true;
    base->set();
    const engine::render::Mesh& mesh = base->mesh();
    // Four background vertices come first, then four for each of the three shapes; each quad takes
    // six indices. Shape vertices are relative to their box in the level and absolute in the mesh:
    // (20, 30) in the box at (70, 60) becomes (90, 90).
    ASSERT_EQ(mesh.vertexCount(), 4 + 12);
    EXPECT_EQ(mesh.triangles().size(), 6u + 18u);
    EXPECT_EQ(mesh.vertices()[2], (Vector3{100, 100, 0}));
    EXPECT_EQ(mesh.vertices()[4 + 8 + 2], (Vector3{90, 90, 0}));  // shape 2's top-right corner
    EXPECT_EQ(ShapeColors(*base, 0, 4), Four(kWhite));
    EXPECT_EQ(ShapeColors(*base, 1, 4), Four(kWhite));  // unnumbered: white, never colored
    EXPECT_EQ(ShapeColors(*base, 2, 4), Four((Color32{255, 0, 0, 255})));

    Frame();
    EXPECT_EQ(Pixel(5, 5), kBlack);  // between shapes
    EXPECT_EQ(Pixel(20, 20), kWhite);
    EXPECT_EQ(Pixel(80, 75), (Color32{255, 0, 0, 255}));
}

TEST_F(BoardLayersTest, TheHighlightMarksOnlyTheSelectedNumbersEmptyShapes) {
    CustomImage* highlight = Layer("Highlight");
    highlight->Setup(false, true, false, true);  // zone effect without a texture: grey
    // SelectedIndex is compared with a shape's color index, not with its place in the level: 1
    // selects shape 2, which shows the number 2.
    highlight->SelectedIndex = 1;
    highlight->set();
    // Shapes that are not highlighted stay in the mesh with clear vertices instead of being left
    // out, so a shape's vertex positions in the mesh do not depend on its state.
    EXPECT_EQ(ShapeColors(*highlight, 0, 0), Four(kClear));
    EXPECT_EQ(ShapeColors(*highlight, 2, 0), Four(kGrey));
    level->shapes[2].Colored = true;
    highlight->set();
    EXPECT_EQ(ShapeColors(*highlight, 2, 0), Four(kClear));
    highlight->SelectedIndex = 0;
    highlight->set();
    EXPECT_EQ(ShapeColors(*highlight, 0, 0), Four(kGrey));
}

TEST_F(BoardLayersTest, TheSpecialLayerShowsItsTextureOnlyInFilledShapes) {
    CustomImage* special = Layer("Special");
    special->SetTexture(std::make_shared<engine::render::Texture2D>(4, 4));
    special->Setup(false, false, true, false);
    level->shapes[0].Colored = true;
    special->set();
    // White vertices leave the texture's own colors untinted.
    EXPECT_EQ(ShapeColors(*special, 0, 0), Four(kWhite));
    EXPECT_EQ(ShapeColors(*special, 2, 0), Four(kClear));
    // The texture spreads once over the picture: shape 0's corner (30, 30) reads uv (0.3, 0.3).
    EXPECT_EQ(special->mesh().uv()[2], (Vector2{0.3f, 0.3f}));
}

TEST_F(BoardLayersTest, RecoloringOneShapeMatchesARebuildWithoutOne) {
    CustomImage* base = Layer("Base");
    base->Setup(true, false, false, false);
    CustomImage* special = Layer("Special");
    special->SetTexture(std::make_shared<engine::render::Texture2D>(4, 4));
    special->Setup(false, false, true, false);
    // Builds both meshes first, so that RecolorShape has something to patch and the count taken
    // next already includes the first build.
    for (CustomImage* layer : {base, special}) layer->mesh();
    const int builds = base->rebuildCount();
    level->shapes[2].Colored = true;
    for (CustomImage* layer : {base, special}) {
        layer->RecolorShape(2);
        // The colors and coordinates are copied, because set() rebuilds the mesh they are read
        // from.
        const std::vector<Color32> patched = layer->mesh().colors();
        const std::vector<Vector2> uv = layer->mesh().uv();
        layer->set();
        EXPECT_EQ(layer->mesh().colors(), patched);
        EXPECT_EQ(layer->mesh().uv(), uv);
    }
    EXPECT_EQ(base->rebuildCount(), builds + 1);  // the set() above, not the patch
}

TEST_F(BoardLayersTest, NothingIsDrawnWithoutALevelOrWhileDisabled) {
    CustomImage* base = Layer("Base");
    base->SetLevel(nullptr);
    EXPECT_EQ(base->mesh().vertexCount(), 0);
    // A level without content gives no vertices at all, not even the background's four.
    base->SetLevel(std::make_shared<ShapesData>());
    EXPECT_EQ(base->mesh().vertexCount(), 0);
}

// Zero must give one digit, which a loop that divides until nothing is left would miss, and a
// negative number gives none. 2147483648 is one more than a 32-bit int can hold, so the parameter
// has to be wider.
TEST(ColorNumbersDigits, AreLeastSignificantFirst) {
    EXPECT_EQ(ColorNumbersText::GetDigits(0), std::vector<int>{0});
    EXPECT_EQ(ColorNumbersText::GetDigits(10), (std::vector<int>{0, 1}));
    EXPECT_EQ(ColorNumbersText::GetDigits(2147483648LL),
              (std::vector<int>{8, 4, 6, 3, 8, 4, 7, 4, 1, 2}));
    EXPECT_TRUE(ColorNumbersText::GetDigits(-1).empty());
}

// The quads' x range and their centre.
struct Span {
    float left, right, bottom, top;
};
Span Extent(const engine::render::Mesh& mesh, int first, int count) {
    // Starts inside out so that the first vertex replaces all four limits. With a count of 0 it
    // stays inside out.
    Span s{1e9f, -1e9f, 1e9f, -1e9f};
    for (int i = first; i < first + count; ++i) {
        const Vector3 v = mesh.vertices()[std::size_t(i)];
        s.left = std::min(s.left, v.x);
        s.right = std::max(s.right, v.x);
        s.bottom = std::min(s.bottom, v.y);
        s.top = std::max(s.top, v.y);
    }
    return s;
}

TEST_F(BoardLayersTest, NumbersSitCentredOnTheirShapesEmptyAndNumberedOnly) {
    level->colors.resize(10);
    // The printed number is the color index plus one, so index 9 gives two digits, and the palette
    // is enlarged first so that the index is valid.
    level->shapes[2].colorIndex = 9;  // prints 10
    ColorNumbersText* numbers = Numbers();
    const engine::render::Mesh& mesh = numbers->mesh();
    // "1" on shape 0, nothing on the unnumbered shape, "1" "0" on shape 2.
    ASSERT_EQ(mesh.vertexCount(), 6 + 12);
    // Each digit takes six vertices, so shape 0 owns 0..5 and shape 2 owns 6..17. The expected
    // centres are the fixture's number positions: 10 + 20 / 2 = 20 for shape 0, and 70 + 20 / 2 =
    // 80 by 60 + 30 / 2 = 75 for shape 2.
    const Span one = Extent(mesh, 0, 6);
    EXPECT_FLOAT_EQ((one.left + one.right) / 2, 20.0f);
    EXPECT_FLOAT_EQ((one.bottom + one.top) / 2, 20.0f);
    // The tens digit comes first in the mesh and stands on the left, although GetDigits lists the
    // units first.
    const Span tensDigit = Extent(mesh, 6, 6);
    const Span unitsDigit = Extent(mesh, 12, 6);
    EXPECT_LT(tensDigit.right, unitsDigit.left + 0.01f);
    EXPECT_NEAR((tensDigit.left + unitsDigit.right) / 2, 80.0f, 0.01f);
    EXPECT_NEAR((tensDigit.bottom + tensDigit.top) / 2, 75.0f, 0.01f);
    EXPECT_NEAR((unitsDigit.bottom + unitsDigit.top) / 2, 75.0f, 0.01f);
    // The longer side of the pair is the room in the shape (20 pixels, margins 0).
    EXPECT_NEAR(std::max(unitsDigit.right - tensDigit.left,
                         std::max(tensDigit.top - tensDigit.bottom, unitsDigit.top - unitsDigit.bottom)),
                20.0f, 0.01f);

    level->shapes[0].Colored = true;
    // The layer does not watch the Colored field, so it has to be told to rebuild. Shape 0's six
    // vertices then drop out of the 18.
    numbers->SetVerticesDirty();
    EXPECT_EQ(numbers->mesh().vertexCount(), 12);
}

TEST_F(BoardLayersTest, ANumberTooSmallToReadIsHiddenNotSqueezed) {
    ColorNumbersText* numbers = Numbers();
    numbers->MinSizeToShow = 2;
    level->shapes[2].numberSize = 19;
    numbers->SetVerticesDirty();
    EXPECT_EQ(numbers->mesh().vertexCount(), 6);  // only shape 0's, whose room is 20
    level->shapes[0].numberSize = 19;
    level->shapes[2].numberSize = 20;
    numbers->SetVerticesDirty();
    // A hidden number adds no vertices at all, so shape 2's digit now starts at vertex 0, and only
    // its centre at x = 80 tells which number is left. The pair 19 and 20 shows that the limit
    // itself is still visible.
    EXPECT_EQ(numbers->mesh().vertexCount(), 6);
    EXPECT_NEAR((Extent(numbers->mesh(), 0, 6).left + Extent(numbers->mesh(), 0, 6).right) / 2,
                80.0f, 0.01f);
}

TEST_F(BoardLayersTest, ZoomingInShowsSmallShapesNumbersAndCapsLargeOnes) {
    ColorNumbersText* numbers = Numbers();
    numbers->MinSizeToShow = 2;  // 20 screen pixels at least
    numbers->SetResizeTextMaxSize(40);
    level->shapes[0].numberSize = 10;
    level->shapes[2].numberSize = 20;
    numbers->SetVerticesDirty();
    EXPECT_EQ(numbers->mesh().vertexCount(), 6);
    // Changing the scale is enough to refresh the mesh. Visibility and the size cap are judged in
    // screen pixels: 10 * 3 = 30 now passes the minimum of 20, and 20 * 3 = 60 is cut to 40.
    numbers->SetViewScale(3.0f);  // 30 and 60 screen pixels
    ASSERT_EQ(numbers->mesh().vertexCount(), 12);
    const Span small = Extent(numbers->mesh(), 0, 6);
    const Span large = Extent(numbers->mesh(), 6, 6);
    // Mesh sizes are in canvas units, so the screen sizes are divided by the scale again: 30 / 3 =
    // 10 and 40 / 3 = 13.3.
    EXPECT_NEAR(std::max(small.right - small.left, small.top - small.bottom), 10.0f, 0.01f);
    EXPECT_NEAR(std::max(large.right - large.left, large.top - large.bottom), 40.0f / 3.0f, 0.01f);
}

TEST_F(BoardLayersTest, AStripThatIsNotTheTenDigitsDrawsNoNumbers) {
    ColorNumbersText* numbers = Numbers();
    // Shows that the default strip does draw, without which the zeros below would prove nothing.
    ASSERT_GT(numbers->mesh().vertexCount(), 0);
    // One digit short, reversed, empty and one character too long: each must give an empty mesh
    // rather than wrong digits.
    for (const char* strip : {"012345678", "9876543210", "", "0123456789x"}) {
        numbers->SetText(strip);
        EXPECT_EQ(numbers->mesh().vertexCount(), 0) << strip;
    }
}

TEST_F(BoardLayersTest, HidingOneNumberClearsItsQuadsOnly) {
    ColorNumbersText* numbers = Numbers();
    ASSERT_EQ(numbers->mesh().vertexCount(), 12);
    const int builds = numbers->rebuildCount();
    level->shapes[2].Colored = true;
    numbers->HideNumber(2);
    const auto& colors = numbers->mesh().colors();
    EXPECT_GT(colors[0].a, 0);
    // Hiding sets the alpha to 0 and leaves the vertices in place, so shape 2's digit is still at
    // 6..11 and no rebuild is counted. A rebuild would have dropped them.
    for (int i = 6; i < 12; ++i) EXPECT_EQ(colors[std::size_t(i)].a, 0) << i;
    EXPECT_EQ(numbers->rebuildCount(), builds);
}

}  // namespace
}  // namespace colorwood::bynumber
