/*
 * Sets up and closes down what a program needs under the app, and lets a backend step it frame by
 * frame. The constructor sets the static screen, path and preference state, then hooks input,
 * tweens, physics, web requests and rendering into the engine, so Frame has only to call the
 * engine. Finished pixels leave through FramePixels or, flipped, as a PNG through SavePixels. The
 * screen locator and scene switcher are process-wide and outlast a runtime.
 */
#include "platform/backends/AppRuntime.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/io/web/WebRequests.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/ScreenLocator.h"

namespace engine {
namespace {

AppRuntime::ScreenLocator& Locator() {
    // User-interface objects are found through their canvas; a test may install its own.
    static AppRuntime::ScreenLocator locator = [](core::GameObject& object) {
        return ui::ScreenLocator::ScreenCentreOf(&object);
    };
    return locator;
}

AppRuntime::SceneSwitcher& Switcher() {
    static AppRuntime::SceneSwitcher switcher;
    return switcher;
}

}  // namespace

AppRuntime::AppRuntime(const RuntimeSettings& settings) {
    input::Screen::SetSize(settings.width, settings.height);
    if (settings.safeArea) {
        input::Screen::SetSafeArea(*settings.safeArea);
    } else {
        // Screen state is static, so a safe area left by an earlier runtime has to be cleared.
        input::Screen::ClearSafeArea();
    }
    render::Screen::SetSize(settings.width, settings.height);
    if (settings.seed) core::Random::InitState(static_cast<int>(*settings.seed));
    io::Paths::SetRoot(settings.dataDir);
    prefs::Prefs::OpenDefault();

    // The hook reaches m_input through this; m_input is declared before m_engine, so it is still
    // there while the engine is destroyed.
    m_engine.AddFrameHook(core::FramePhase::Input, [this] { m_input.BeginFrame(); });
    tween::TweenManager::Main().Install(m_engine);
    physics2d::Physics2D::Main().Install(m_engine);
    io::WebRequests::Install(m_engine);
    m_engine.AddFrameHook(core::FramePhase::Render, [] { render::Camera::RenderAll(); });
}

AppRuntime::~AppRuntime() {
    // Requests still running are aborted and their worker joined before the engine goes.
    io::WebRequests::Shutdown();
    tween::TweenManager::Main().KillAll(false);
    prefs::Prefs::Close();
}

void AppRuntime::Frame(double seconds) { m_engine.Frame(seconds); }

std::span<const std::uint8_t> AppRuntime::FramePixels() const {
    const auto pixels = render::Screen::Framebuffer().ColorBuffer().Pixels();
    // Four bytes to a pixel, so a 1080 x 1920 frame spans 8294400 bytes.
    return {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4};
}

int AppRuntime::FrameWidth() const { return render::Screen::width(); }
int AppRuntime::FrameHeight() const { return render::Screen::height(); }

bool AppRuntime::SaveFrame(const std::string& path, std::string& error) const {
    return SavePixels(path, FramePixels(), FrameWidth(), FrameHeight(), error);
}

bool AppRuntime::SavePixels(const std::string& path, std::span<const std::uint8_t> pixels,
                            int width, int height, std::string& error) {
    io::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    // Checked before copying, since the loop below reads height full rows from pixels. A longer
    // span passes and its surplus is ignored.
    if (pixels.size() < image.rgba.size()) {
        error = "the picture is smaller than its size";
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // The source holds the bottom row first and the PNG the top row first: with a height of 3,
        // y = 0 takes row 2 and y = 2 takes row 0.
        std::copy_n(pixels.data() + row * (image.height - 1 - y), row, image.rgba.data() + row * y);
    }
    const auto png = io::PngCodec::Encode(image, &error);
    if (!png) return false;
    // A screenshot may name a folder that does not exist yet (out/tour/...).
    const auto slash = path.find_last_of('/');
    // For out/tour/1.png this creates out/tour; a bare file name, or a file directly under the
    // root, has no folder to create.
    if (slash != std::string::npos && slash > 0 && !io::Directory::Create(path.substr(0, slash), &error)) {
        return false;
    }
    return io::File::WriteAllBytes(path, *png, &error);
}

void AppRuntime::SetScreenLocator(ScreenLocator locator) {
    if (!locator) {
        locator = [](core::GameObject& object) { return ui::ScreenLocator::ScreenCentreOf(&object); };
    }
    Locator() = std::move(locator);
}

std::optional<core::Vector2> AppRuntime::ScreenCentreOf(core::GameObject& object) {
    if (!Locator()) return std::nullopt;
    return Locator()(object);
}

void AppRuntime::SetSceneSwitcher(SceneSwitcher switcher) { Switcher() = std::move(switcher); }

// An installed switcher decides alone and its result is passed on. Otherwise a negative build
// index means an unknown scene, and false is returned before anything is loaded.
bool AppRuntime::SwitchScene(const std::string& scene) {
    if (Switcher()) return Switcher()(scene);
    if (core::SceneManager::GetBuildIndex(scene) < 0) return false;
    core::SceneManager::LoadScene(scene);
    return true;
}

}  // namespace engine
