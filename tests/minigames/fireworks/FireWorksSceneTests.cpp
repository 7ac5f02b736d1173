/*
 * Plays the fireworks drawing through simulated mouse and touch input and checks the lines, their
 * burning and the bursts they leave. A drag makes LineDraw lay points on its active line; on
 * release the line burns away point by point and bursts at its end. The fixture wraps the burst
 * templates right after loading, so the bursts list holds weak references to what was made, in
 * order. A second fixture switches LineDraw off and drives LineFireWorks on the same sky with the
 * same recording. Burn times are multiples of a step time, so checks are placed just before or
 * after a step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "minigames/fireworks/Line.h"
#include "minigames/fireworks/Line2.h"
#include "minigames/fireworks/LineDraw.h"
#include "minigames/fireworks/LineFireWorks.h"
#include "minigames/fireworks/RandomFire.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/fx/LineRenderer.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Mesh.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood {
namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::core::Vector3;

// The fireworks drawing opened straight from the scene table, with its burst templates wrapped
// so a test sees every burst made.
class FireWorksScene : public testing_spine::SpineTest {
protected:
    void Open() {
        engine::core::SceneManager::LoadScene("FireWorks");
        ASSERT_TRUE(RunUntilScene("FireWorks"));
        backend->RunFrames(2);
        draw = LineDraw::instance.Get();
        ASSERT_NE(draw, nullptr);
        const auto original = draw->Fire;
        for (auto& make : draw->Fire) {
            // The template is copied before its slot is overwritten; a wrapper that called the
            // slot itself would recurse without end.
            const auto inner = make;
            make = [this, inner](GameObject* parent, Vector3 at) {
                GameObject* burst = inner(parent, at);
                // Stored as a Ref, the entry stays in the list and turns empty when the burst is
                // destroyed, so both the count and the lifetime can be checked.
                bursts.emplace_back(burst);
                return burst;
            };
        }
    }
    void Drag(Vector2 from, Vector2 to, int steps = 10) {
        backend->PointerDown(from);
        backend->RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            backend->PointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            backend->RunFrames(1);
        }
        backend->PointerUp(to);
        backend->RunFrames(1);
    }
    // Looks at root objects only and needs the exact name, including the trailing space in "Fire
    // line ".
    static int Count(const std::string& name) {
        int n = 0;
        for (GameObject* root : engine::core::SceneManager::GetActiveScene().GetRootGameObjects()) {
            n += root->name() == name;
        }
        return n;
    }
    // Makes a line straight from the template, without a press. It receives points only once a
    // test makes it the active line or fills them in itself.
    Line2* NewLine() {
        GameObject* object = draw->lineTemplate(nullptr, {});
        return object->GetComponent<Line2>();
    }

    LineDraw* draw = nullptr;
    std::vector<Ref<GameObject>> bursts;
};

TEST_F(FireWorksScene, TheSurfaceCoversTheScreenAndReportsPixels) {
    Open();
    EXPECT_EQ(draw->size, (Vector2{540, 960}));
    ASSERT_EQ(draw->surfaceMesh()->vertexCount(), 4);
    const Vector3 corner = draw->surfaceMesh()->vertices()[2];
    EXPECT_NEAR(corner.y, 5.0f, 1e-4f) << "the camera's half height";
    // The half width follows from the screen's shape: 5 * 540 / 960 = 2.8125.
    EXPECT_NEAR(corner.x, 5.0f * 540 / 960, 1e-4f);
    EXPECT_NEAR(corner.z, 0.01f, 1e-5f);
    // Half of 540 by 960 is the centre of the surface, which lies at the world's origin.
    const Vector3 middle = draw->PixelToWorld(270, 480);
    EXPECT_NEAR(middle.x, 0.0f, 1e-5f);
    EXPECT_NEAR(middle.y, 0.0f, 1e-5f);
    // A surface of no size gives the centre, never NaN.
    draw->size = {0, 0};
    const Vector3 none = draw->PixelToWorld(10, 10);
    EXPECT_TRUE(std::isfinite(none.x) && std::isfinite(none.y));
}

// With 10 x 10 pixels over the surface a pixel is far above the 0.1 thinning, so every point
// the walk offers lands: one every third position, each step along one axis.
TEST_F(FireWorksScene, ThePixelWalkOffersEveryThirdPosition) {
    Open();
    draw->size = {10, 10};
    const float width = draw->surfaceMesh()->bounds().size().x;
    const float height = draw->surfaceMesh()->bounds().size().y;
    // Pixel 0 maps to the left edge, 5 to the centre and 10 to the right edge; y works the same
    // way.
    auto x = [&](int px) { return width * (px / 10.0f - 0.5f); };
    auto y = [&](int py) { return height * (py / 10.0f - 0.5f); };

    Line2* line = NewLine();
    draw->activeLine = Ref<Line2>(line);
    // The walk passes x = 0 to 6. Its third and sixth positions are 2 and 5, and position 6 begins
    // a group that is never filled. The first point is doubled, which makes three.
    draw->DrawLine(0, 0, 6, 0);
    ASSERT_EQ(line->points.size(), 3u) << "the first point is laid twice";
    EXPECT_FLOAT_EQ(line->points[0].x, x(2));
    EXPECT_FLOAT_EQ(line->points[1].x, x(2));
    EXPECT_FLOAT_EQ(line->points[2].x, x(5));

    Line2* diagonal = NewLine();
    draw->activeLine = Ref<Line2>(diagonal);
    draw->DrawLine(0, 0, 2, 2);  // (0,0) (1,0) (1,1) (2,1) (2,2)
    // Five positions hold one full group of three, ending at (1,1); that point is laid twice as
    // the line's first.
    ASSERT_EQ(diagonal->points.size(), 2u);
    EXPECT_FLOAT_EQ(diagonal->points[0].x, x(1));
    EXPECT_FLOAT_EQ(diagonal->points[0].y, y(1));
    draw->DrawLine(Vector2{std::nanf(""), 0}, Vector2{3, 3});
    EXPECT_EQ(diagonal->points.size(), 2u) << "NaN is never walked";
}

TEST_F(FireWorksScene, ATapWithoutMovementLeavesNoLineAndNoBurst) {
    Open();
    backend->PointerDown({270, 400});
    backend->RunFrames(1);
    backend->PointerUp({270, 400});
    backend->RunSeconds(1.0);
    EXPECT_EQ(Count("Fire line "), 0);
    EXPECT_TRUE(bursts.empty());
}

TEST_F(FireWorksScene, ADrawnLineBurnsFromItsStartAndBurstsInItsColor) {
    Open();
    Drag({100, 300}, {420, 700});
    ASSERT_EQ(Count("Fire line "), 1);
    const Color color = draw->paintColor;
    const float brightest = std::max({color.r, color.g, color.b});
    // At full brightness a hue has at least one channel at 1, whichever hue was picked.
    EXPECT_FLOAT_EQ(brightest, 1.0f) << "a full-brightness hue";
    GameObject* lineObject = nullptr;
    for (GameObject* root : engine::core::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->name() == "Fire line ") lineObject = root;
    }
    Line2* line = lineObject->GetComponent<Line2>();
    // Taken straight after the release, as the number shrinks once the line burns; the waiting
    // time below is worked out from it.
    const std::size_t drawn = line->points.size();
    EXPECT_GT(drawn, 5u);
    EXPECT_TRUE(line->spark) << "a spark runs along the burning line";
    const Vector3 end = line->points.back();
    backend->RunSeconds(0.1);
    EXPECT_LT(line->points.size(), drawn) << "the line shortens from its start";
    // The end must stay put while points are removed at the start, since the bursts are later
    // compared with it.
    EXPECT_EQ(line->points.back(), end);

    // Burning takes one step per point, and the extra half second covers frame rounding and the
    // removal.
    backend->RunSeconds(draw->time * static_cast<float>(drawn) + 0.5);
    EXPECT_EQ(Count("Fire line "), 0) << "a burnt line is gone, with its spark";
    ASSERT_EQ(bursts.size(), 2u) << "the last two points burst";
    EXPECT_NEAR(bursts[1]->transform()->position().x, end.x, 1e-4f);
    EXPECT_NEAR(bursts[1]->transform()->position().y, end.y, 1e-4f);
    for (const auto& burst : bursts) {
        ASSERT_TRUE(burst);
        const auto* particles = burst->GetComponent<engine::fx::ParticleSystem>();
        // A burst may take the line's color or plain white, so either is accepted.
        const Color c = particles->startColorMin;
        EXPECT_TRUE(c == color || c == Color::White());
        EXPECT_GT(particles->particleCount(), 0);
        EXPECT_LT((burst->transform()->position() - end).Magnitude(), 0.3f);
    }
    // The bursts were already there before this wait, so three more seconds take the first one
    // past its lifetime.
    backend->RunSeconds(3.0);
    EXPECT_FALSE(bursts[0]) << "a burst lives three seconds";
}

TEST_F(FireWorksScene, AThreePointLineBurnsInThreeStepsAndBurstsOnTheLastTwo) {
    Open();
    Line2* line = NewLine();
    const Ref<Line2> alive(line);
    line->points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Steps of 0.5 s: the first burst has come by 0.5 s, the second by 1.0 s, and the line is gone
    // by 1.55 s. No burst may come from the call itself.
    line->FireWorksSetting(0.5f, Color{1, 0, 0, 1});
    EXPECT_EQ(bursts.size(), 0u);
    backend->RunSeconds(0.5);
    EXPECT_EQ(bursts.size(), 1u);
    backend->RunSeconds(0.5);
    EXPECT_EQ(bursts.size(), 2u);
    EXPECT_TRUE(alive);
    backend->RunSeconds(0.55);
    EXPECT_FALSE(alive) << "gone after the third step";
}

TEST_F(FireWorksScene, LinesAndBurstsAreCappedForAScribblingChild) {
    Open();
    draw->maxLines = 4;
    draw->maxBursts = 3;
    // A very short step makes lines burn out while others are being drawn, so bursts crowd
    // together and run into the limit.
    draw->time = 0.02f;
    for (int i = 0; i < 12; ++i) {
        const float x = 60.0f + 35.0f * i;
        Drag({x, 200}, {x, 300}, 4);
        EXPECT_LE(draw->LiveLines(), 4);
        EXPECT_LE(draw->LiveBursts(), 3);
    }
    // With no new input everything burns out. Skipped bursts show that the limit was really
    // reached and not just never tested.
    backend->RunSeconds(6.0);
    EXPECT_GT(draw->skippedBursts(), 0);
    EXPECT_EQ(draw->LiveLines(), 0);

    // Slow burns pile up: the oldest line makes way for each new one.
    draw->time = 10.0f;
    // At 10 seconds a step none of these lines can finish, so seven drags against a limit of four
    // must push out three.
    for (int i = 0; i < 7; ++i) {
        const float x = 60.0f + 60.0f * i;
        Drag({x, 200}, {x, 500}, 4);
    }
    // Gives the displaced lines a frame to leave the scene, so the count of objects can match
    // LiveLines.
    backend->RunFrames(1);
    EXPECT_EQ(draw->LiveLines(), 4);
    EXPECT_EQ(Count("Fire line "), 4);
}

TEST_F(FireWorksScene, AmbientFireworksComeFromAnyButTheLastTemplate) {
    Open();
    int made = 0;
    Vector3 where;
    const LineDraw::Template count = [&](GameObject*, Vector3 at) {
        ++made;
        where = at;
        return GameObject::Create("Ambient");
    };
    int lastMade = 0;
    const LineDraw::Template last = [&](GameObject*, Vector3) {
        ++lastMade;
        return GameObject::Create("Ambient");
    };
    draw->RandomFire = {count, count, last};
    // If the last of the three templates could be picked evenly, thirty calls would all miss it
    // with a chance of (2/3)^30, about 1 in 190,000.
    for (int i = 0; i < 30; ++i) draw->Go();
    EXPECT_EQ(made, 30);
    EXPECT_EQ(lastMade, 0);
    // Ambient fireworks start at the middle of the bottom edge, as the camera's half height is 5.
    EXPECT_EQ(where, (Vector3{0, -5, 0}));
    draw->RandomFire = {last};
    draw->Go();
    EXPECT_EQ(lastMade, 1) << "a single template is used";
    draw->RandomFire.clear();
    draw->Go();
    EXPECT_TRUE(Logged("no ambient fireworks"));
    draw->Fire.clear();
    draw->Burst({0, 0, 0}, Color::White());  // nothing to burst, nothing breaks
    backend->RunSeconds(5.5);
    EXPECT_EQ(Count("Ambient"), 0) << "ambient fireworks live five seconds";
}

TEST_F(FireWorksScene, RandomFireShowsExactlyOneOfItsEffects) {
    Open();
    GameObject* holder = GameObject::Create("Holder");
    // The holder stays inactive until its list is filled, so that RandomFire does not make its
    // choice from an empty list.
    holder->SetActive(false);
    auto* random = holder->AddComponent<RandomFire>();
    for (int i = 0; i < 3; ++i) random->fire.emplace_back(GameObject::Create("Effect", holder));
    holder->SetActive(true);
    backend->RunFrames(1);
    int shown = 0;
    // Each active effect adds 1, so the sum is the number shown.
    for (const auto& effect : random->fire) shown += effect->activeSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(random->fire[random->shown()]->activeSelf());
}

// On a touch screen the finger drives the mouse the drawing reads.
TEST_F(FireWorksScene, AFingerOnATouchScreenDraws) {
    Open();
    auto& input = backend->runtime().input();
    input.SetTouchScreenPresent(true);
    using Kind = engine::input::InputEvent::Kind;
    input.Push({Kind::TouchDown, 0, {100, 300}});
    backend->RunFrames(1);
    for (int i = 1; i <= 8; ++i) {
        // The eighth move ends at (340, 620), the same place as the release below.
        input.Push({Kind::TouchMove, 0, {100.0f + 30.0f * i, 300.0f + 40.0f * i}});
        backend->RunFrames(1);
    }
    ASSERT_TRUE(draw->activeLine);
    EXPECT_GT(draw->activeLine->points.size(), 3u);
    input.Push({Kind::TouchUp, 0, {340, 620}});
    backend->RunFrames(1);
    // Releasing empties activeLine but leaves the line object in the scene, where it goes on
    // burning.
    EXPECT_FALSE(draw->activeLine);
    EXPECT_EQ(Count("Fire line "), 1) << "the line burns";
}

// The glow-line controller, on the same sky with LineDraw switched off: smoothed lines that
// burst once, and nothing drawn from a press on a button.
class GlowLines : public FireWorksScene {
protected:
    void SetUpGlow() {
        Open();
        // Both controllers read the same pointer, so LineDraw would otherwise draw its own lines
        // and add to the recorded bursts.
        draw->SetEnabled(false);
        // The scope lasts until the function returns, so the controller's fields are filled in
        // while it is still in force.
        engine::core::ConstructionScope building;
        glow = GameObject::Create("GlowDrawing")->AddComponent<LineFireWorks>();
        glow->time = 0.05f;
        glow->lineTemplate = [](GameObject* parent, Vector3) {
            GameObject* object = GameObject::Create("Glow line", parent);
            object->AddComponent<engine::fx::LineRenderer>();
            object->AddComponent<Line>();
            return object;
        };
        glow->burstTemplates = {draw->Fire[0]};  // records into bursts
    }
    LineFireWorks* glow = nullptr;
};

TEST_F(GlowLines, ASmoothedLineBurnsAlongItsCurveAndBurstsOnce) {
    SetUpGlow();
    Drag({100, 300}, {400, 500}, 12);
    GameObject* line = GameObject::Find("GlowDrawing/Glow line 1").Get();
    ASSERT_NE(line, nullptr);
    Line* glowLine = line->GetComponent<Line>();
    EXPECT_GE(glowLine->bezierDrawingPoints.size(), glowLine->points.size());
    // Burning follows the smoothed points and not the drawn ones, so the waiting time must come
    // from this larger count.
    const std::size_t steps = glowLine->bezierDrawingPoints.size();
    EXPECT_EQ(line->layer(), 8);
    backend->RunSeconds(glow->time * static_cast<float>(steps) + 0.3);
    EXPECT_EQ(bursts.size(), 1u) << "one burst, when one drawing point is left";
    EXPECT_FALSE(GameObject::Find("GlowDrawing/Glow line 1"));

    ASSERT_TRUE(backend->Tap("FireButton"));
    // The count is still 1 from the earlier drag, so the tap on the button has not begun a second
    // line.
    EXPECT_EQ(glow->CountOrder, 1) << "a press on a button draws no line";
}

TEST_F(GlowLines, FiveDrawingPointsBurstOnTheFifthStep) {
    SetUpGlow();
    GameObject* object = glow->lineTemplate(glow->gameObject(), {});
    Line* line = object->GetComponent<Line>();
    line->bezierDrawingPoints = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    line->FireWorksSetting(0.5f, Color{0, 1, 0, 1}, {});
    // The first step comes at once and the fifth four waits later, at 4 * 0.5 = 2.0 s. The checks
    // at 1.9 and 2.1 s enclose it.
    backend->RunSeconds(1.9);
    EXPECT_TRUE(bursts.empty());
    backend->RunSeconds(0.2);
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->GetComponent<engine::fx::ParticleSystem>()->startColorMin,
              (Color{0, 1, 0, 1}));
}

TEST_F(FireWorksScene, LeavingStoresDemoCompleteAndClearsTheInstance) {
    Open();
    // Leaving through the button is what is tested: it stores the preference, and the scene change
    // then empties the instance.
    ASSERT_TRUE(backend->Tap("BackButton"));
    ASSERT_TRUE(RunUntilScene("Game"));
    EXPECT_EQ(engine::prefs::Prefs::GetInt("DemoComplete"), 1);
    EXPECT_FALSE(LineDraw::instance);
}

}  // namespace
}  // namespace colorwood
