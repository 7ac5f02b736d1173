/*
 * Runs the animated button in a headless scene and checks that its disc turns while its icon
 * changes on a timer. MakeButton builds the catalog first, then the button with its two child
 * images, and sets the references and timing before any frame runs. The tests advance the
 * backend's time and read the icon's texture and the button's own counters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app_shell/services/ImageManager.h"
#include "cross_promo/AnimatedMoreGame.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::core::Ref;

class AnimatedMoreGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.seed = 3;
        m_backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
    }
    void TearDown() override { m_backend.reset(); }

    // The button with an icon and a ray disc; the catalog lists the built-in feed's icons
    // unless empty is set.
    AnimatedMoreGame* MakeButton(bool empty) {
        auto* catalog = GameObject::Create("ImageManager")->AddComponent<ImageManager>();
        if (!empty) {
            for (const char* path : {"MoreGames/BubbleGarden", "MoreGames/StarPuzzle",
                                     "MoreGames/TinyTrain", "MoreGames/MoonPiano"}) {
                ImageManager::MoreGame game;
                game.Icon.path = path;
                catalog->moreGame.push_back(game);
            }
        }
        auto* button = engine::ui::RectTransform::Create("MoreGames")->gameObject();
        auto* icon = engine::ui::RectTransform::Create("Icon", button)
                         ->gameObject()
                         ->AddComponent<engine::ui::Image>();
        auto* sol = engine::ui::RectTransform::Create("Sol", button)
                        ->gameObject()
                        ->AddComponent<engine::ui::Image>();
        auto* animated = button->AddComponent<AnimatedMoreGame>();
        animated->icon = Ref<engine::ui::Image>(icon);
        animated->Sol = Ref<engine::ui::Image>(sol);
        animated->TimeBetween = 1.0f;
        animated->Speed = 600.0f;
        return animated;
    }

    // The texture the icon shows, or null.
    static const engine::render::Texture2D* Shown(const AnimatedMoreGame& button) {
        // The icon image starts without a sprite, so null here means that the button has not set
        // one.
        const auto& sprite = button.icon->sprite();
        return sprite ? sprite->texture().get() : nullptr;
    }

    std::unique_ptr<engine::headless::HeadlessBackend> m_backend;
};

TEST_F(AnimatedMoreGameTest, TheDiscTurnsAndTheIconChangesAmongTheCatalogsApps) {
    AnimatedMoreGame* button = MakeButton(false);
    // One frame is enough for the first icon to appear, well before TimeBetween has passed.
    m_backend->RunFrames(1);
    ASSERT_NE(Shown(*button), nullptr);
    std::set<const engine::render::Texture2D*> seen;
    for (int i = 0; i < 12; ++i) {
        // 1.05 seconds is a little more than TimeBetween, so a change falls due in each round.
        m_backend->RunSeconds(1.05);
        seen.insert(Shown(*button));
        EXPECT_GE(button->Rotation, 0.0f);
        EXPECT_LT(button->Rotation, 180.0f);
        // The timer is checked once per frame and may pass its limit of 1 second by one frame,
        // 1/60 of a second.
        EXPECT_LE(button->CurrentTime, 1.0f + 1.0f / 60.0f);
    }
    // Two different textures prove a change; the test does not demand that all four icons come up.
    EXPECT_GE(seen.size(), 2u);
    EXPECT_FLOAT_EQ(button->Sol->transform()->localEulerZ(), button->Rotation);
}

TEST_F(AnimatedMoreGameTest, WithAnEmptyListTheIconStays) {
    AnimatedMoreGame* button = MakeButton(true);
    // Three seconds span several periods of TimeBetween, so a change would have shown by now.
    m_backend->RunSeconds(3.0);
    EXPECT_EQ(Shown(*button), nullptr);
}

}  // namespace
}  // namespace colorwood
