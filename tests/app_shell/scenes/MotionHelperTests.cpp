/*
 * Tests the small behaviours that scenes attach to their objects: fades, button presses, hiding
 * after an animation, reminders and the colour-copying helper. Each fixture builds on the one
 * before: SpineTest makes the headless backend, MotionHelpers adds a scene with a canvas, and
 * Buttons adds a sound manager and one button. A test puts its component on an object, moves the
 * app's time on with RunFrames or RunSeconds, and then reads the state. Nothing here waits on the
 * real clock, so the timing checks depend on the frames run.
 */
#include <string>
#include <vector>

#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/services/AnimationEvent.h"
#include "app_shell/services/Fader.h"
#include "app_shell/services/MyUtil.h"
#include "app_shell/services/Notification.h"
#include "app_shell/sound/SoundManager.h"
#include "app_shell/kit/SceneKit.h"
#include "platform/plugins/Application.h"
#include "platform/plugins/LocalNotifications.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/app_shell/scenes/SpineHarness.h"

namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::core::Ref;
using engine::plugins::LocalNotifications;
using testing_spine::SpineTest;

// A bare scene with an event system and a canvas, built by the test itself.
class MotionHelpers : public SpineTest {
protected:
    // The base SetUp comes first because it creates the backend used here. LoadScene is followed
    // by a frame so that the canvas exists when Find looks for it.
    void SetUp() override {
        SpineTest::SetUp();
        engine::core::SceneManager::Register("Bench", [](engine::core::Scene&) {
            scenekit::MakeEventSystem();
            scenekit::MakeCanvas("BenchCanvas");
        });
        engine::core::SceneManager::LoadScene("Bench");
        backend->RunFrames(1);
        canvas = GameObject::Find("BenchCanvas").Get();
        ASSERT_NE(canvas, nullptr);
    }

    // Borrowed from the Bench scene, which owns it; tests use it as the parent for what they
    // build.
    GameObject* canvas = nullptr;
};

struct FadeCase {
    const char* name;
    bool fadeIn;
    float target;
};

// MotionHelpers is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FaderTiming : public MotionHelpers, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FaderTiming, AFadeFromHalfWayReachesItsTargetInDuration) {
    const FadeCase c = GetParam();
    GameObject* panel = scenekit::Place("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {200, 200})->gameObject();
    auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
    // Starting in the middle gives both directions the same distance, and shows that a fade starts
    // from the present alpha and not from 0 or 1.
    group->SetAlpha(0.5f);
    // The settings that only the end of the fade changes.
    group->interactable = !c.fadeIn;
    group->blocksRaycasts = !c.fadeIn;
    auto* fader = panel->AddComponent<Fader>();
    ASSERT_FLOAT_EQ(fader->duration, 0.5f);
    c.fadeIn ? fader->FadeIn() : fader->FadeOut();

    backend->RunSeconds(0.25);
    // Half the duration covers half the remaining way: 0.75 when fading in, 0.25 when fading out.
    // At 60 frames a second the alpha moves about 0.017 per frame, so the tolerance allows roughly
    // one frame.
    EXPECT_NEAR(group->alpha(), 0.5f + (c.target - 0.5f) * 0.5f, 0.02f);
    EXPECT_EQ(group->interactable, !c.fadeIn) << "unchanged until the fade ends";
    backend->RunSeconds(0.25);
    EXPECT_NEAR(group->alpha(), c.target, 1e-4f);
    backend->RunFrames(2);
    // Close to the target is enough at the half second, but the finished fade must set it exactly,
    // and only then switch the two input settings.
    EXPECT_EQ(group->alpha(), c.target);
    EXPECT_EQ(group->interactable, c.fadeIn);
    EXPECT_EQ(group->blocksRaycasts, c.fadeIn);
}

INSTANTIATE_TEST_SUITE_P(BothWays, FaderTiming,
                         ::testing::Values(FadeCase{"In", true, 1.0f}, FadeCase{"Out", false, 0.0f}),
                         [](const ::testing::TestParamInfo<FadeCase>& info) { return info.param.name; });

// The fade out is started halfway through a one-second fade in. Running 1.2 s more is longer than
// the new fade needs, so what is left is its result alone: alpha 0 and no interaction.
TEST_F(MotionHelpers, ANewFadeReplacesTheOneRunning) {
    GameObject* panel = scenekit::Place("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {200, 200})->gameObject();
    auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
    group->SetAlpha(0.0f);
    auto* fader = panel->AddComponent<Fader>();
    fader->duration = 1.0f;
    fader->FadeIn();
    backend->RunSeconds(0.5);
    fader->FadeOut();
    backend->RunSeconds(1.2);
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable);
}

// A button on the bench with a sound manager loaded from the app's resources.
class Buttons : public MotionHelpers {
protected:
    // The order matters: frames run first so that the button is set up and has a place on screen,
    // then sounds started so far are thrown away, and the centre is read last. Tests can then
    // count sounds from zero.
    void SetUp() override {
        MotionHelpers::SetUp();
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        clicks = 0;
        button = scenekit::MakeButton("TestButton", canvas, {0.5f, 0.5f}, {0, 0}, {400, 200},
                                      "ButtonBlue", "Tap", [this] { ++clicks; });
        animator = button->gameObject()->AddComponent<ButtonAnimator>();
        backend->RunFrames(2);
        backend->TakeStartedSounds();
        centre = *backend->ScreenCentreOf("TestButton");
    }

    int clicks = 0;
    AnimatedButton* button = nullptr;
    ButtonAnimator* animator = nullptr;
    engine::core::Vector2 centre;
};

// The action belongs to the touch down and not to the release. One frame plus 0.05 s is about
// 0.067 s, still before the tenth of a second; another 0.07 s brings it to about 0.137 s, and the
// click has run with the finger still down.
TEST_F(Buttons, SoundsAtTouchDownAndFiresATenthOfASecondLater) {
    backend->PointerDown(centre);
    backend->RunFrames(1);
    EXPECT_EQ(backend->TakeStartedSounds(), std::vector<std::string>{"onClickSound"});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(animator->TriggerCount("Selected"), 1);
    EXPECT_EQ(animator->TriggerCount("Pressed"), 0) << "only inside the coloring book";
    backend->RunSeconds(0.05);
    EXPECT_EQ(clicks, 0);
    backend->RunSeconds(0.07);
    EXPECT_EQ(clicks, 1);
    backend->PointerUp(centre);
    backend->RunSeconds(0.5);
    EXPECT_EQ(clicks, 1) << "the release does not click again";
}

TEST_F(Buttons, ACloseButtonSoundsCloseAndASilentOneNothing) {
    button->isCloseButton = true;
    backend->PointerDown(centre);
    backend->RunFrames(1);
    backend->PointerUp(centre);
    EXPECT_EQ(backend->TakeStartedSounds(), std::vector<std::string>{"Close"});
    // Lets the first action run before the next touch, which would otherwise be ignored as a
    // second tap on a waiting button.
    backend->RunSeconds(0.2);
    button->DisableSound = true;
    backend->PointerDown(centre);
    backend->RunFrames(1);
    backend->PointerUp(centre);
    backend->RunSeconds(0.2);
    EXPECT_TRUE(backend->TakeStartedSounds().empty());
    // DisableSound takes away only the sound; both touches still ran their action.
    EXPECT_EQ(clicks, 2);
}

// A second tap while the first one's action waits (a child's double tap) does nothing: one
// pending action per button. A tap after the action ran acts again.
TEST_F(Buttons, ASecondTapWhileTheActionWaitsDoesNothing) {
    backend->PointerDown(centre);
    backend->RunFrames(1);
    backend->PointerUp(centre);
    // Drops the first tap's sound, so that a sound found after the second tap could only come from
    // that one.
    backend->TakeStartedSounds();
    // Keeps the second touch inside the wait: it comes three frames, or 0.05 s, after the first,
    // and the action is due at 0.1 s.
    backend->RunFrames(2);
    backend->PointerDown(centre);
    backend->RunFrames(1);
    backend->PointerUp(centre);
    EXPECT_TRUE(backend->TakeStartedSounds().empty()) << "the ignored tap makes no sound";
    backend->RunSeconds(0.3);
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(backend->Tap("TestButton"));
    backend->RunSeconds(0.3);
    EXPECT_EQ(clicks, 2);
}

// Tap still returns true here, so it tells that the touch was delivered and not that the button
// acted. Sound, animator trigger and action must all stay away.
TEST_F(Buttons, IgnoresTouchesWhileNotInteractable) {
    button->interactable = false;
    ASSERT_TRUE(backend->Tap("TestButton"));
    backend->RunSeconds(0.5);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(backend->TakeStartedSounds().empty());
    EXPECT_EQ(animator->TriggerCount("Selected"), 0);
}

// The scale is read right after SetActive(false) with no frame in between, so hiding itself must
// reset it. Press is then called from code, which skips the touch handling, and the button has to
// refuse by itself.
TEST_F(Buttons, PressDoesNothingOnAnInactiveButtonAndHidingResetsTheScale) {
    button->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    button->gameObject()->SetActive(false);
    EXPECT_EQ(button->transform()->localScale().x, 1.0f);
    button->Press();
    backend->RunSeconds(0.3);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(backend->TakeStartedSounds().empty());
}

TEST_F(Buttons, IdleSetsTheAnimatorsBoolAgainOnEveryActivation) {
    GameObject* other = scenekit::Place("IdleButton", canvas, {0.5f, 0.0f}, {0, 200}, {200, 200})->gameObject();
    // The object is inactive while its components are added, so Idle is already true when it is
    // first activated.
    other->SetActive(false);
    auto* idleAnimator = other->AddComponent<ButtonAnimator>();
    auto* idle = other->AddComponent<AnimatedButton>();
    idle->Idle = true;
    other->SetActive(true);
    backend->RunFrames(1);
    EXPECT_TRUE(idleAnimator->GetBool("Idle"));
    // Clearing the bool by hand shows that the second activation sets it again. No frame runs in
    // between, so the work cannot be left to a first-frame start.
    idleAnimator->SetBool("Idle", false);
    other->SetActive(false);
    other->SetActive(true);
    EXPECT_TRUE(idleAnimator->GetBool("Idle"));
}

TEST_F(MotionHelpers, AnimationEventHidesItsObject) {
    GameObject* spark = GameObject::Create("Spark", canvas);
    spark->AddComponent<AnimationEvent>()->DisableObject();
    EXPECT_FALSE(spark->activeSelf());
}

// Also checks that old reminders are cancelled before new ones are scheduled, which keeps the
// total at three however often the component starts.
TEST_F(MotionHelpers, NotificationSchedulesThreeRemindersAtEveryStart) {
    // The records are static and shared, so they are cleared to make the counts below start from
    // zero.
    LocalNotifications::ClearRecords();
    GameObject::Create("Reminders")->AddComponent<Notification>();
    backend->RunFrames(1);
    const auto scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    // In the order of scheduling, which is not the order of delivery: 12, 6 and 24 hours, as
    // seconds.
    const double delays[] = {12 * 3600.0, 6 * 3600.0, 24 * 3600.0};
    // A fresh component gives the default messages. Which of them a reminder carries is left open,
    // so the loop checks only that it is one of the list.
    const std::vector<std::string> messages = Notification().NotificationMsg;
    for (int i = 0; i < 3; ++i) {
        const auto& r = scheduled[i].request;
        EXPECT_EQ(r.delaySeconds, delays[i]);
        EXPECT_EQ(r.title, engine::plugins::Application::productName());
        EXPECT_NE(std::find(messages.begin(), messages.end(), r.message), messages.end()) << r.message;
        EXPECT_EQ(r.smallIconColor.r, 0.0f);
        EXPECT_FLOAT_EQ(r.smallIconColor.g, 0.6f);
        EXPECT_EQ(r.smallIconColor.b, 1.0f);
        EXPECT_EQ(r.smallIconColor.a, 1.0f);
        EXPECT_EQ(r.smallIconStyle, engine::plugins::NotificationSmallIconStyle::Star);
    }
    EXPECT_EQ(LocalNotifications::cancelAllCount(), 1);

    // Starting again replaces them: still three.
    GameObject::Create("Reminders2")->AddComponent<Notification>();
    backend->RunFrames(1);
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 3u);
    EXPECT_EQ(LocalNotifications::cancelAllCount(), 2);
}

TEST_F(MotionHelpers, NotificationWithoutMessagesSchedulesNothing) {
    LocalNotifications::ClearRecords();
    GameObject* object = GameObject::Create("Reminders");
    // Inactive until the list is emptied, so the component starts with no messages to choose from.
    object->SetActive(false);
    object->AddComponent<Notification>()->NotificationMsg.clear();
    object->SetActive(true);
    backend->RunFrames(1);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_TRUE(Logged("Notification: no messages"));
}

// The copies go into the same row as the originals, so the helper must stop at the children
// present when it began: three become six and no more.
TEST_F(MotionHelpers, MyUtilCopiesTheTemplateOncePerChildInItsColor) {
    GameObject* row = GameObject::Create("Row", canvas);
    const engine::core::Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i)
        scenekit::Paint(scenekit::Place("Swatch" + std::to_string(i), row, {0, 0}, {0, 0}, {10, 10}), colors[i]);
    auto* util = GameObject::Create("Util")->AddComponent<MyUtil>();
    util->Parent = Ref<GameObject>(row);
    // The copy starts out white, which none of the three swatches is, so a matching colour below
    // can only have been taken from the original.
    util->Template = [](GameObject* parent) {
        auto* rect = scenekit::Place("Copy", parent, {0, 0}, {0, 0}, {10, 10});
        scenekit::Paint(rect, engine::core::Color::White());
        return rect->gameObject();
    };
    backend->RunFrames(2);
    EXPECT_EQ(row->childCount(), 3) << "nothing before DoItNow";
    util->DoItNow = true;
    backend->RunFrames(1);
    // The helper clears the flag itself after the run; if it stayed set, the following frames
    // would copy the row again.
    EXPECT_FALSE(util->DoItNow);
    ASSERT_EQ(row->childCount(), 6);
    for (int i = 0; i < 3; ++i) {
        // Copies are added after the originals and in their order, so child 3 + i belongs to
        // swatch i.
        GameObject* copy = row->GetChild(3 + i);
        EXPECT_EQ(copy->name(), "Copy");
        const auto c = copy->GetComponent<engine::ui::Image>()->color();
        EXPECT_EQ(c.r, colors[i].r);
        EXPECT_EQ(c.g, colors[i].g);
        EXPECT_EQ(c.b, colors[i].b);
    }
    backend->RunFrames(2);
    EXPECT_EQ(row->childCount(), 6) << "once per DoItNow";
}

}  // namespace
}  // namespace colorwood
