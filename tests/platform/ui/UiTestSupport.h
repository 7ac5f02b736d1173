#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui::testing {

inline core::Color32 FramePixel(int x, int y) {
    return render::Screen::Framebuffer().ColorBuffer().GetPixel32(x, y);
}

// An engine, input and a screen-overlay canvas over a small screen where one canvas unit is one
// pixel; the frame loop takes input and renders like the app's.
class UiTest : public ::testing::Test {
protected:
    explicit UiTest(int width = 8, int height = 8) : m_width(width), m_height(height) {}

    void SetUp() override {
        core::Log::SetEcho(false);
        render::Screen::SetSize(m_width, m_height);
        render::Screen::Framebuffer().Clear(core::Color::Clear());
        engine.AddFrameHook(core::FramePhase::Input, [this] { input.BeginFrame(); });
        engine.AddFrameHook(core::FramePhase::Render, [] { render::Camera::RenderAll(); });
        canvas = core::GameObject::Create("Canvas")->AddComponent<Canvas>();
    }

    void Frame() { engine.Frame(1.0 / 60.0); }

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
    // The same with a plain colored image on it.
    static Image* ColorBox(const std::string& name, core::GameObject* parent, float x, float y,
                           float w, float h, core::Color color) {
        Image* image = Box(name, parent, x, y, w, h)->gameObject()->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    static core::Color32 Pixel(int x, int y) { return FramePixel(x, y); }

    input::Input input;
    core::Engine engine;
    Canvas* canvas = nullptr;

private:
    int m_width;
    int m_height;
};

inline std::string Describe(core::Color32 c) {
    std::ostringstream out;
    out << '(' << int{c.r} << ',' << int{c.g} << ',' << int{c.b} << ',' << int{c.a} << ')';
    return out.str();
}

}  // namespace engine::ui::testing
