#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <optional>
#include <vector>

#include "platform/backends/WindowPlacement.h"

namespace engine::input {
class Input;
}
namespace engine::audio {
class Mixer;
}

namespace engine::sdl {

// The desktop backend: one resizable window that shows the finished frame, the real clock,
// mouse, touch screen and keyboard input, and audio output. Data in, data out: it pushes input
// events into Input, pulls samples from the Mixer on SDL's audio thread, and presents frames
// the software renderer made. It is the only code that includes SDL headers.
class SdlBackend {
public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // How the window opens.
    struct WindowOptions {
        // Covers the whole display (the frame keeps its shape, with bars beside it).
        bool fullscreen = false;
        // Locked down for a child: full screen, and the keyboard held by the window so the
        // desktop's own shortcuts (switching windows) do not leave it.
        bool kiosk = false;
        // Where the window stood last time; ignored in full screen and when it lies on no
        // display any more.
        std::optional<WindowPlacement> placement;
    };

    // Opens the window for a screen of width x height pixels, scaled down to fit the display
    // (the frame keeps its size; the window shows it scaled). Returns false with error set when
    // SDL cannot start video.
    bool Open(const std::string& title, int width, int height, const WindowOptions& options,
              std::string& error);
    // Where the window stands now and its size, to open it there next time; nullopt in full
    // screen or without a window.
    std::optional<WindowPlacement> Placement() const;
    // Starts audio output from mixer (nullable). Without a sound device the app runs silent.
    void StartAudio(audio::Mixer* mixer);

    // Moves pending window events into input; the window's close button and the window
    // manager's close request arrive as a CloseRequest event, for the runtime to decide. Keeps
    // the screen saver off while the app's sleep timeout says never sleep. Returns false once
    // the program is told to end by the system (an interrupt or termination signal).
    bool PumpEvents(input::Input& input);
    // Empties the window's event queue without taking its input (while a script drives the
    // app). Returns false once the user closed the window or the system ends the program.
    bool DiscardEvents();
    // Seconds since Open on the real clock.
    double Now() const;
    // Shows an RGBA8 frame whose row 0 is the bottom row.
    void Present(std::span<const std::uint8_t> rgba, int width, int height);
    // What the window shows now, read back from SDL as RGBA8 with row 0 the bottom row, at the
    // frame's size (the presented picture before the window's own scaling). False when SDL
    // cannot read it.
    bool ReadPresented(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // What the backend keeps of SDL; opaque outside SdlBackend.cpp.
    struct State;

private:
    std::unique_ptr<State> m_state;
};

}  // namespace engine::sdl
