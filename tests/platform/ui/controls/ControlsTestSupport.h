#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui::testing {

// An engine on the fixed 1/60 s step with input, an event system and a screen-overlay canvas on
// a 200 x 200 screen, where one canvas unit is one pixel. The pointer is the mouse, which plays
// the first finger while its left button is down, as on a desktop.
class ControlsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        core::Log::SetEcho(false);
        render::Screen::SetSize(200, 200);
        engine.AddFrameHook(core::FramePhase::Input, [this] { input.BeginFrame(); });
        engine.AddFrameHook(core::FramePhase::Render, [] { render::Camera::RenderAll(); });
        canvas = core::GameObject::Create("Canvas")->AddComponent<Canvas>();
        eventSystem = core::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(1.0 / 60.0);
    }

    // A child of parent anchored and pivoted at parent's bottom-left corner, covering
    // (x, y, w, h) of it, canvas units.
    static RectTransform* Box(const std::string& name, core::GameObject* parent, float x, float y,
                              float w, float h) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({x, y});
        rt->SetSizeDelta({w, h});
        return rt;
    }
    // The same with a white image on it, which pointer rays hit.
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

    input::Input input;
    core::Engine engine;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
};

}  // namespace engine::ui::testing
