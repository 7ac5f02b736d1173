#include "platform/input/Input.h"
#include "platform/input/Screen.h"

#include <gtest/gtest.h>

namespace engine::input {
namespace {

using K = InputEvent::Kind;

InputEvent Event(K kind, int id, float x = 0, float y = 0) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = {x, y};
    return e;
}

TEST(Input, MouseActsAsFingerZeroWithoutATouchScreen) {
    Input input;
    input.Push(Event(K::MouseDown, 0, 10, 20));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    input.Push(Event(K::MouseMove, 0, 15, 28));
    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 8);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    input.Push(Event(K::MouseUp, 0, 15, 28));
    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, WithATouchScreenTheMouseIsOnlyAMouse) {
    Input input;
    input.SetTouchScreenPresent(true);
    input.Push(Event(K::MouseDown, 0, 10, 20));
    input.Push(Event(K::TouchDown, 3, 50, 60));
    input.Push(Event(K::TouchDown, 4, 70, 80));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::touchSupported());
}

TEST(Input, APressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    Input input;
    input.Push(Event(K::MouseDown, 0, 5, 5));
    input.Push(Event(K::MouseUp, 0, 5, 5));
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST(Input, WheelAndBackKeyLastOneFrame) {
    Input input;
    InputEvent wheel = Event(K::Wheel, 0);
    wheel.wheel = 2;
    input.Push(wheel);
    input.Push(Event(K::KeyDown, 0));
    input.BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    input.BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST(Input, ABackKeyPressTakenByOneReaderIsGoneForTheOthers) {
    Input input;
    input.Push(Event(K::KeyDown, 0));
    input.BeginFrame();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::UseKeyDown(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    input.Push(Event(K::KeyDown, 0));
    input.BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "the next press counts again";
}

TEST(Input, BadIdsAndMissingInstancesReadAsNothing) {
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Input input;
    input.Push(Event(K::MouseDown, 7));
    input.Push(Event(K::TouchUp, 9));
    input.BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
}

TEST(Screen, SafeAreaIsTheWholeScreenUntilSet) {
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::safeArea(), (core::Rect{0, 0, 720, 1280}));
    Screen::SetSafeArea({0, 40, 720, 1200});
    Screen::SetSize(800, 1300);
    EXPECT_EQ(Screen::safeArea(), (core::Rect{0, 40, 720, 1200}));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), (core::Rect{0, 0, 800, 1300}));
    Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace engine::input
