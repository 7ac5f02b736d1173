/*
 * Checks how queued input events become the per-frame state that callers poll. An Input test
 * builds a local Input, pushes events into it, calls BeginFrame to make them visible, and then
 * reads through Input's static functions. The order matters: a pushed event stays unseen until the
 * next BeginFrame, and a further BeginFrame with nothing queued moves one-frame states on. Static
 * reads work without an instance too and then report nothing, which some tests check before
 * building theirs. The Screen test uses static state alone, so what it sets outlives it within the
 * process.
 */
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

#include <gtest/gtest.h>

namespace engine::input {
namespace {

using K = InputEvent::Kind;

// The id is a button number for mouse events and a finger number for touch events. The wheel
// amount is not a parameter, so a wheel event needs it set on the returned value. A position left
// out is (0, 0).
InputEvent Event(K kind, int id, float x = 0, float y = 0) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = {x, y};
    return e;
}

TEST(Input, MouseActsAsFingerZeroWithoutATouchScreen) {
    Input input;
    // Without a touch screen one left press shows up twice: as a touch with finger 0 and as mouse
    // button 0.
    input.Push(Event(K::MouseDown, 0, 10, 20));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // The delta is the new position minus the previous frame's: 15 - 10 = 5 across and 28 - 20 = 8
    // along y.
    input.Push(Event(K::MouseMove, 0, 15, 28));
    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 5);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 8);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // No event is queued here, so the held touch turns from Moved to Stationary simply because a
    // frame passed.
    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    input.Push(Event(K::MouseUp, 0, 15, 28));
    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // An ended touch stays listed for the frame that reports Ended and is dropped by the next
    // BeginFrame, so a caller has one frame in which to see it.
    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, WithATouchScreenTheMouseIsOnlyAMouse) {
    Input input;
    input.SetTouchScreenPresent(true);
    input.Push(Event(K::MouseDown, 0, 10, 20));
    // Fingers 3 and 4 are used because finger 0 would also press the button; here the press can
    // come only from the mouse event. GetTouch takes a position in the list, not a finger id:
    // index 0 holds finger 3.
    input.Push(Event(K::TouchDown, 3, 50, 60));
    input.Push(Event(K::TouchDown, 4, 70, 80));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 4);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::touchSupported());
}

// Code written for the mouse (a drawing surface, a flying coin's start) must work under a
// finger: finger 0 presses the left button and moves the mouse; other fingers do not.
TEST(Input, OnATouchScreenFingerZeroDrivesTheMouse) {
    Input input;
    input.SetTouchScreenPresent(true);
    input.Push(Event(K::TouchDown, 1, 300, 300));
    input.BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a second finger is not the mouse";
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 0);

    input.Push(Event(K::TouchDown, 0, 40, 50));
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 40);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 50);
    // Finger 1 is still down from the earlier frame, so it counts beside finger 0 even though it
    // never touched the mouse state.
    EXPECT_EQ(Input::touchCount(), 2);

    input.Push(Event(K::TouchMove, 0, 45, 58));
    // Queued after finger 0's move on purpose: if the latest move of any finger drove the mouse, x
    // would read 900 instead of 45.
    input.Push(Event(K::TouchMove, 1, 900, 900));
    input.BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 45);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 58);

    // The release carries its own position, and the mouse follows it: x goes from 45 to 47 in the
    // same frame that reports the button as up.
    input.Push(Event(K::TouchUp, 0, 47, 60));
    input.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 47);

    // A move of a finger that is no longer down leaves the mouse where it is.
    input.Push(Event(K::TouchMove, 0, 500, 500));
    input.BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 47);
}

// A touch the system takes away ends as Canceled, for one frame, and releases the mouse it
// drove; the next press of that finger is a new touch.
TEST(Input, ACancelledTouchEndsCanceledAndTheNextOneBegins) {
    Input input;
    input.SetTouchScreenPresent(true);
    input.Push(Event(K::TouchDown, 0, 40, 50));
    input.BeginFrame();
    input.Push(Event(K::TouchCancel, 0, 44, 52));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 44);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // A cancel of a finger that is not down, and a move after the cancel, change nothing.
    input.Push(Event(K::TouchCancel, 3, 1, 1));
    input.Push(Event(K::TouchMove, 0, 9, 9));
    input.BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    // A press and its cancel within one frame are seen on two frames.
    input.Push(Event(K::TouchDown, 0, 60, 70));
    input.Push(Event(K::TouchCancel, 0, 60, 70));
    input.BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Nothing new is pushed; this frame delivers the cancel that was held back so that Began could
    // be seen first.
    input.BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

// Callers poll once per frame, so a quick tap would be lost if its press and release were applied
// together. The release waits for the following BeginFrame, which needs no new event to deliver
// it.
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

TEST(Input, WheelBackKeyAndCloseRequestLastOneFrame) {
    EXPECT_FALSE(Input::closeRequested());  // no instance
    Input input;
    InputEvent wheel = Event(K::Wheel, 0);
    // The axis reports a tenth of the wheel amount, so 2 reads as 0.2.
    wheel.wheel = 2;
    input.Push(wheel);
    input.Push(Event(K::KeyDown, 0));
    input.Push(Event(K::CloseRequest, 0));
    EXPECT_FALSE(Input::closeRequested());  // pending until the frame's input phase
    input.BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::closeRequested());
    input.BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::closeRequested());
}

TEST(Input, ABackKeyPressTakenByOneReaderIsGoneForTheOthers) {
    Input input;
    input.Push(Event(K::KeyDown, 0));
    input.BeginFrame();
    ASSERT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // Using up the press affects later reads in this frame but does not block the key: a newly
    // pushed KeyDown is reported again.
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
    // Button 7 is not one the class tracks, and finger 9 was never pressed, so neither event may
    // leave a touch or a button behind.
    input.Push(Event(K::MouseDown, 7));
    input.Push(Event(K::TouchUp, 9));
    input.BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_EQ(Input::touchCount(), 0);
    // An index past the end gives a touch whose fingerId is 0, the same as a real finger 0, so
    // callers must compare with touchCount first.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
}

TEST(Screen, SafeAreaIsTheWholeScreenUntilSet) {
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::safeArea(), (core::Rect{0, 0, 720, 1280}));
    Screen::SetSafeArea({0, 40, 720, 1200});
    // A safe area that was set explicitly is not rescaled or clipped by a size change: it stays
    // 720 by 1200 on an 800 by 1300 screen. Once cleared, it follows the current size again.
    Screen::SetSize(800, 1300);
    EXPECT_EQ(Screen::safeArea(), (core::Rect{0, 40, 720, 1200}));
    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), (core::Rect{0, 0, 800, 1300}));
    Screen::SetSize(1080, 1920);
}

}  // namespace
}  // namespace engine::input
