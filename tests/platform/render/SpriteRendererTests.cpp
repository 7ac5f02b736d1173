/*
 * Renders sprites through a camera into a 4x4 target and compares the result with pictures written
 * as rows of letters. The fixture sets up the engine, target and camera before each test; a test
 * then places sprites, calls Render and reads the target through Picture. Sprites are changed
 * between renders, so a later picture shows the effect of the change alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace engine::render {
namespace {

using core::Color32;
using core::GameObject;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;

// Alpha takes part in the comparison, so a transparent black pixel shows as '?' and not as '.'.
constexpr Color32 kBlack{0, 0, 0, 255};

// A camera over a 4x4 target, one world unit a pixel, world (0, 0) at its bottom-left corner.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Log::SetEcho(false);
        target = std::make_shared<RenderTexture>(4, 4);
        GameObject* object = GameObject::Create("Camera");
        object->transform()->SetLocalPosition({2, 2, -10});
        camera = object->AddComponent<Camera>();
        // Half the height of the view: around the camera at (2, 2) it shows 0 to 4 both ways,
        // which gives one unit to each of the 4 pixels.
        camera->orthographicSize = 2;
        camera->backgroundColor = core::Color::Black();
        camera->SetTargetTexture(target);
    }

    // A 2x1 picture: red on the left, green on the right.
    static std::shared_ptr<Texture2D> RedGreen() {
        auto texture = std::make_shared<Texture2D>(2, 1);
        // Keeps the border between the texels hard when the picture is stretched; blended colors
        // would show as '?'.
        texture->filterMode = FilterMode::Point;
        texture->SetPixel32(0, 0, kRed);
        texture->SetPixel32(1, 0, kGreen);
        texture->Apply();
        return texture;
    }

    // The position is the sprite's centre and the size is in world units, so edges fall on whole
    // pixels when centre minus half the size is whole: 2 - 4 / 2 = 0.
    SpriteRenderer* Sprite(const std::string& name, core::Vector3 at, core::Vector2 size) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(at);
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->size = size;
        return sprite;
    }

    // Each pixel as R, G or B for pure red, green or blue, '.' for black, '?' otherwise.
    std::vector<std::string> Picture() const {
        const Texture2D& t = target->ColorBuffer();
        std::vector<std::string> rows;
        // Row 0 is the bottom of the target, so counting down puts the top row first, as the
        // expected pictures are written.
        for (int y = t.height() - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < t.width(); ++x) {
                const Color32 p = t.GetPixel32(x, y);
                row += p == kRed ? 'R' : p == kGreen ? 'G' : p == kBlue ? 'B' : p == kBlack ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Declared first, so it exists before SetUp creates the camera's object and is destroyed after
    // the fixture lets go of its target.
    core::Engine engine;
    std::shared_ptr<RenderTexture> target;
    Camera* camera = nullptr;
};

TEST_F(SpriteTest, DrawsItsTextureCentredOnItsObjectAndMirrorsWithFlipX) {
    // Covers x 0 to 4 and y 0 to 2, the lower two rows, with each texel two pixels wide.
    SpriteRenderer* sprite = Sprite("Fruit", {2, 1, 0}, {4, 2});
    sprite->texture = RedGreen();
    camera->Render();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"....", "....", "RRGG", "RRGG"}));
    sprite->flipX = true;
    camera->Render();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"....", "....", "GGRR", "GGRR"}));
    // Taken while flipX is still set: mirroring swaps the colors but leaves the box as it was.
    const core::Rect box = sprite->bounds();
    EXPECT_EQ(box, (core::Rect{0, 0, 4, 2}));
}

TEST_F(SpriteTest, TintWithoutTextureSortingAndHiding) {
    SpriteRenderer* back = Sprite("Back", {2, 2, 0}, {4, 4});
    back->color = {0, 0, 1, 1};
    // Covers x and y 0 to 2, the lower left quarter. Both sprites lie at z 0, so the sorting order
    // has to decide which one is seen.
    SpriteRenderer* front = Sprite("Front", {1, 1, 0}, {2, 2});
    front->color = {1, 0, 0, 1};
    front->sortingOrder = 1;
    camera->Render();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"BBBB", "BBBB", "RRBB", "RRBB"}));
    // Lower sorting order goes behind; a clear color or a hidden object draws nothing.
    front->sortingOrder = -1;
    camera->Render();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"BBBB", "BBBB", "BBBB", "BBBB"}));
    back->color = {0, 0, 1, 0};
    front->gameObject()->SetActive(false);
    // The target still holds blue from the render before, so an all black picture also shows that
    // Render clears it first.
    camera->Render();
    EXPECT_EQ(Picture(), (std::vector<std::string>{"....", "....", "....", "...."}));
}

}  // namespace
}  // namespace engine::render
