#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace engine::ui::testing {

// The UI fixture on a 200 x 200 screen with an event system. The pointer is the mouse, which
// plays the first finger while its left button is down, as on a desktop.
class ControlsTest : public UiTest {
protected:
    ControlsTest() : UiTest(200, 200) {}

    void SetUp() override {
        UiTest::SetUp();
        eventSystem = core::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) UiTest::Frame();
    }

    // A box (see UiTest::Box) with a white image on it, which pointer rays hit.
    static Image* ImageBox(const std::string& name, core::GameObject* parent, float x, float y,
                           float w, float h) {
        return Box(name, parent, x, y, w, h)->gameObject()->AddComponent<Image>();
    }

    // Pointer input: each call queues events for the next frame and runs it.
    void MoveTo(core::Vector2 at) {
        input.Push({.kind = input::InputEvent::Kind::MouseMove, .position = at});
        Frame();
    }
    void Down(core::Vector2 at) {
        input.Push({.kind = input::InputEvent::Kind::MouseMove, .position = at});
        input.Push({.kind = input::InputEvent::Kind::MouseDown, .id = 0, .position = at});
        Frame();
    }
    void Up(core::Vector2 at) {
        input.Push({.kind = input::InputEvent::Kind::MouseUp, .id = 0, .position = at});
        Frame();
    }
    void Tap(core::Vector2 at) {
        Down(at);
        Up(at);
    }
    // Rolls the wheel by notches (positive away from the user) with the pointer at `at`.
    void Wheel(core::Vector2 at, float notches) {
        input.Push({.kind = input::InputEvent::Kind::MouseMove, .position = at});
        input.Push({.kind = input::InputEvent::Kind::Wheel, .position = at, .wheel = notches});
        Frame();
    }

    EventSystem* eventSystem = nullptr;
};

}  // namespace engine::ui::testing
