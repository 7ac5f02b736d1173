#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

// What the window's close button and the window manager's close request do.
enum class WindowClose {
    Quits,         // the app ends, as a desktop program does (the usual)
    GoesToTheApp,  // nothing by itself: the app reads input::Input::closeRequested() and
                   // decides (a locked-down app asks a grown-up first)
};

// How a backend starts the engine: the screen, the safe area, the random seed and where the
// app keeps its files.
struct RuntimeSettings {
    int width = 1080;
    int height = 1920;
    std::optional<core::Rect> safeArea;  // screen pixels, bottom-left origin
    std::optional<std::uint32_t> seed;
    std::string dataDir;                 // empty: the default folders
    WindowClose windowClose = WindowClose::Quits;
};

// Everything below the app that a running program needs, put together once: the engine (scenes,
// time, routines), input, the mixer, the preference store, tweens, web requests and the frame the
// cameras and canvases draw into. Both backends drive it the same way: push input, call Frame
// with the frame's time, then present or save Frame's picture. One exists at a time.
class AppRuntime {
public:
    explicit AppRuntime(const RuntimeSettings& settings);
    ~AppRuntime();
    AppRuntime(const AppRuntime&) = delete;
    AppRuntime& operator=(const AppRuntime&) = delete;

    // One frame: input, Update, tweens and web results, routines, LateUpdate, rendering,
    // end-of-frame routines, destruction. seconds is the frame's real (or virtual) length.
    void Frame(double seconds);

    core::Engine& engine() { return m_engine; }
    input::Input& input() { return m_input; }
    audio::Mixer& mixer() { return m_mixer; }

    // The finished frame as RGBA8, row 0 the bottom row, Screen size.
    std::span<const std::uint8_t> FramePixels() const;
    int FrameWidth() const;
    int FrameHeight() const;
    // Writes the current frame as a PNG file (top row first), atomically. False with error set
    // when it cannot.
    bool SaveFrame(const std::string& path, std::string& error) const;
    // Writes RGBA8 pixels (row 0 the bottom row) as a PNG file, atomically.
    static bool SavePixels(const std::string& path, std::span<const std::uint8_t> rgba, int width,
                           int height, std::string& error);

    // Where an object sits on the screen, for scripts that tap by name: by default the centre of
    // a user-interface object's rectangle as its canvas shows it. An empty locator restores the
    // default.
    using ScreenLocator = std::function<std::optional<core::Vector2>(core::GameObject&)>;
    static void SetScreenLocator(ScreenLocator locator);
    static std::optional<core::Vector2> ScreenCentreOf(core::GameObject& object);

    // How a script switches scenes: the app installs its own scene switch (with the loading
    // overlay); the default loads the scene directly. Returns false for an unknown scene.
    using SceneSwitcher = std::function<bool(const std::string& scene)>;
    static void SetSceneSwitcher(SceneSwitcher switcher);
    static bool SwitchScene(const std::string& scene);

private:
    WindowClose m_windowClose;
    input::Input m_input;
    audio::Mixer m_mixer;
    core::Engine m_engine;
};

}  // namespace engine
