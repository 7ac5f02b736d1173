#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

    // Opens the window for a screen of width x height pixels, scaled down to fit the display
    // (the frame keeps its size; the window shows it scaled). Returns false with error set when
    // SDL cannot start video.
    bool Open(const std::string& title, int width, int height, std::string& error);
    // Starts audio output from mixer (nullable). Without a sound device the app runs silent.
    void StartAudio(audio::Mixer* mixer);

    // Moves pending window events into input. Returns false once the user closed the window.
    bool PumpEvents(input::Input& input);
    // Empties the window's event queue without taking its input (while a script drives the
    // app). Returns false once the user closed the window.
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
