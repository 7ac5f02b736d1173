/*
 * Shows the engine's frames in an SDL window, feeds SDL's events to the engine's input and plays
 * its mixer. Open must succeed first: it creates the window, the renderer and one streaming
 * texture of the frame's size, and starts the clock that Now reads. After that PumpEvents
 * translates the waiting events, and Present copies a finished frame into the texture and shows
 * it. The engine puts the origin at the bottom left and SDL at the top left, so positions and
 * pixel rows are flipped on their way through. Sound is optional and runs through a callback that
 * shares the State with the rest.
 */
#include "platform/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace engine::sdl {

// Everything the backend holds between calls. width and height are the frame's size, not the
// window's, and events and pixels are measured in them. The mixer is borrowed and never freed
// here.
struct SdlBackend::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0;
    audio::Mixer* mixer = nullptr;
    int width = 0;
    int height = 0;
    Uint64 start = 0;
    bool hasTouchScreen = false;
    bool fullscreen = false;
    // Whether SDL keeps the screen saver off; -1 before the first sync.
    int screenSaverHeld = -1;
    std::vector<std::uint8_t> flipped;
};

namespace {

// SDL calls this on its own audio thread whenever the device needs more samples, so it may touch
// only what stays valid while the device is open: the State and the mixer.
void AudioCallback(void* user, Uint8* stream, int length) {
    auto* state = static_cast<SdlBackend::State*>(user);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    // length is in bytes: 1024 stereo frames of 16-bit samples are 4096 bytes, which makes a count
    // of 2048 over both channels.
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    // SDL does not clear the buffer for the callback, so without a mixer it must be filled with
    // silence.
    if (state->mixer == nullptr) {
        std::fill(samples, samples + count, std::int16_t{0});
        return;
    }
    // The rate must agree with want.freq in StartAudio, or the sound plays at the wrong pitch.
    state->mixer->Mix({samples, count}, 44100);
}

}  // namespace

SdlBackend::SdlBackend() : m_state(std::make_unique<State>()) {}

// The audio device goes first: closing it ends the callback, which still uses the State and the
// mixer. The rest goes in the reverse order of creation, since the texture belongs to the renderer
// and the renderer draws into the window. The tests cover an Open that failed halfway and a silent
// run.
SdlBackend::~SdlBackend() {
    if (m_state->audio != 0) SDL_CloseAudioDevice(m_state->audio);
    if (m_state->texture) SDL_DestroyTexture(m_state->texture);
    if (m_state->renderer) SDL_DestroyRenderer(m_state->renderer);
    if (m_state->window) SDL_DestroyWindow(m_state->window);
    SDL_Quit();
}

// True when the rectangle shows at least a corner's worth of itself on some display.
bool OnSomeDisplay(const WindowPlacement& placement) {
    // The overlap must be at least 64 by 64 on a single display, so a window left with a thin
    // strip on screen, too small to grab, counts as lost.
    const SDL_Rect window{placement.x, placement.y, placement.width, placement.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_IntersectRect(&window, &bounds, &overlap) && overlap.w >= 64 && overlap.h >= 64)
            return true;
    }
    return false;
}

// Returns false with error set at the first step that fails. What was created until then stays in
// the State, and the destructor releases it.
bool SdlBackend::Open(const std::string& title, int width, int height,
                      const WindowOptions& options, std::string& error) {
    // Touches arrive as touch events; no synthetic mouse events from them, and no synthetic
    // touches from the mouse: the engine's input decides how the mouse plays a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Closing the window is a request the app answers (a locked-down app asks a grown-up);
    // only the system's own signals end the program at once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (options.kiosk) SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the window system: ") + SDL_GetError();
        return false;
    }
    m_state->width = width;
    m_state->height = height;

    // Scale the window down to fit the usable display area, keeping the screen's shape.
    int windowWidth = width, windowHeight = height;
    SDL_Rect usable;
    // The scale never exceeds 1, so a window is shrunk but not enlarged. A 1000 by 2000 frame on a
    // usable area of 1920 by 1000 gets the smaller of 0.95 * 1920 / 1000 and 0.9 * 1000 / 2000,
    // which is 0.45, and opens at about 450 by 900. If the area is unknown, the window takes the
    // frame's own size.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double scale = std::min({1.0, 0.95 * usable.w / width, 0.9 * usable.h / height});
        windowWidth = std::max(1, static_cast<int>(width * scale));
        windowHeight = std::max(1, static_cast<int>(height * scale));
    }
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // Kept for Placement, which must not report a fullscreen window as the user's chosen place.
    m_state->fullscreen = options.fullscreen || options.kiosk;
    // A saved placement replaces both the centred position and the scaled size, but only while
    // part of it can still be seen; a display may have been unplugged since.
    if (options.placement && !m_state->fullscreen) {
        if (OnSomeDisplay(*options.placement)) {
            x = options.placement->x;
            y = options.placement->y;
            windowWidth = options.placement->width;
            windowHeight = options.placement->height;
        } else {
            core::Log::Info("Window: the saved place lies on no display now; the window opens "
                            "at its default place");
        }
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The desktop variant keeps the display's current mode and lets the renderer scale the frame.
    if (m_state->fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_state->window = SDL_CreateWindow(title.c_str(), x, y, windowWidth, windowHeight, flags);
    if (m_state->window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (options.kiosk) SDL_SetWindowKeyboardGrab(m_state->window, SDL_TRUE);
    // Drawing with vsync makes Present wait for the display. If no such renderer can be had, the
    // software one takes over, without that wait.
    m_state->renderer = SDL_CreateRenderer(m_state->window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (m_state->renderer == nullptr) {
        m_state->renderer = SDL_CreateRenderer(m_state->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (m_state->renderer == nullptr) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before SDL_CreateTexture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // From here on SDL scales the frame to the window, adds bars where the shapes differ and
    // reports mouse positions in frame pixels. PumpEvents relies on this.
    SDL_RenderSetLogicalSize(m_state->renderer, width, height);
    // On a little-endian machine this packed format lies in memory as R, G, B, A bytes, the order
    // in which Present receives its pixels.
    m_state->texture = SDL_CreateTexture(m_state->renderer, SDL_PIXELFORMAT_ABGR8888,
                                         SDL_TEXTUREACCESS_STREAMING, width, height);
    if (m_state->texture == nullptr) {
        error = std::string("cannot make the frame texture: ") + SDL_GetError();
        return false;
    }
    m_state->hasTouchScreen = SDL_GetNumTouchDevices() > 0;
    m_state->start = SDL_GetPerformanceCounter();
    return true;
}

// Gives the position and size worth saving for the next start, or nullopt when there is no window
// or its current size is not one the user chose. Open accepts the result as options.placement.
std::optional<WindowPlacement> SdlBackend::Placement() const {
    if (m_state->window == nullptr || m_state->fullscreen) return std::nullopt;
    const Uint32 flags = SDL_GetWindowFlags(m_state->window);
    // A maximised or minimised window's size says nothing about the one the user chose.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return std::nullopt;
    WindowPlacement placement;
    SDL_GetWindowPosition(m_state->window, &placement.x, &placement.y);
    SDL_GetWindowSize(m_state->window, &placement.width, &placement.height);
    if (placement.width < 1 || placement.height < 1) return std::nullopt;
    return placement;
}

// A missing sound device is logged and not reported as an error, so the app runs on in silence.
// The mixer is stored before the device opens, because the callback may read it as soon as
// playback starts, and it must live until the device is closed.
void SdlBackend::StartAudio(audio::Mixer* mixer) {
    m_state->mixer = mixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        core::Log::Info(std::string("No sound device, running silent: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    want.userdata = m_state.get();
    // With no place given for the obtained format, SDL converts to whatever the hardware wants, so
    // the callback can count on 16-bit stereo at 44100. A null name picks the default device.
    m_state->audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (m_state->audio == 0) {
        core::Log::Info(std::string("No sound device, running silent: ") + SDL_GetError());
        return;
    }
    // SDL opens a device paused; the callback is not called before this.
    SDL_PauseAudioDevice(m_state->audio, 0);
}

// Empties SDL's queue into input and returns false only on SDL_QUIT, which leaves later events
// unread. A click on the window's close button becomes a CloseRequest instead, and the result
// stays true so that the app can answer it.
bool SdlBackend::PumpEvents(input::Input& input) {
    using K = input::InputEvent::Kind;
    input.SetTouchScreenPresent(m_state->hasTouchScreen);
    const float h = static_cast<float>(m_state->height);
    const float w = static_cast<float>(m_state->width);
    // SDL's renderer already reports mouse positions in the frame's own pixels (its logical
    // size, bars and window scaling taken out) with the top-left origin; the screen's origin
    // is the bottom left.
    auto screenPoint = [&](int x, int y) {
        // The extra 1 maps rows onto rows: in a frame 1080 high, SDL's top row 0 becomes 1079 and
        // its bottom row 1079 becomes 0.
        return core::Vector2{static_cast<float>(x), h - 1.0f - static_cast<float>(y)};
    };
    // Touch positions likewise come normalised to the frame's area of the window.
    auto touchPoint = [&](float nx, float ny) { return core::Vector2{nx * w, h - 1.0f - ny * h}; };
    // The screen saver follows the app's sleep timeout (the launch asks never to sleep).
    const int hold = input::Screen::sleepTimeout() == input::Screen::NeverSleep ? 1 : 0;
    // SDL is called only when the answer changes. The initial -1 equals neither 0 nor 1, so the
    // first pump sets the state in any case.
    if (hold != m_state->screenSaverHeld) {
        if (hold) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
        m_state->screenSaverHeld = hold;
    }
    auto push = [&](K kind, int id, core::Vector2 at) {
        input::InputEvent e;
        e.kind = kind;
        e.id = id;
        e.position = at;
        input.Push(e);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    input::InputEvent e;
                    e.kind = K::CloseRequest;
                    input.Push(e);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // The left button is 0, the right is 1, and every other button is reported as 2.
                const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                                   : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                             : 2;
                push(event.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, button,
                     screenPoint(event.button.x, event.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                push(K::MouseMove, 0, screenPoint(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                input::InputEvent e;
                e.kind = K::Wheel;
                e.wheel = event.wheel.preciseY;
                input.Push(e);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Open may have found no touch device, yet a finger proves there is one. The flag
                // is stored as well as passed on, because the next pump hands the stored value to
                // input again.
                m_state->hasTouchScreen = true;
                input.SetTouchScreenPresent(true);
                const K kind = event.type == SDL_FINGERDOWN   ? K::TouchDown
                               : event.type == SDL_FINGERUP   ? K::TouchUp
                                                              : K::TouchMove;
                // SDL's finger ids are 64 bits wide. The mask keeps the low 31, so the id fits an
                // int and is never negative.
                push(kind, static_cast<int>(event.tfinger.fingerId & 0x7fffffff),
                     touchPoint(event.tfinger.x, event.tfinger.y));
                break;
            }
            case SDL_KEYDOWN:
                // A kiosk window holds the keyboard, so the window manager never sees Alt+F4:
                // it is the app's own close request then (the gate asks).
                if (event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT) != 0) {
                    input::InputEvent e;
                    e.kind = K::CloseRequest;
                    input.Push(e);
                    break;
                }
                // The desktop's Escape and the back key of a mobile device reach the app as the
                // same key. Only the press is passed on.
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                    input::InputEvent e;
                    e.kind = K::KeyDown;
                    e.key = input::KeyCode::Escape;
                    input.Push(e);
                }
                break;
            default:
                break;
        }
    }
    return true;
}

// Empties the queue without telling the input, for times when the app cannot react. Nobody could
// answer a close request then, so here it counts as the end, just like SDL_QUIT. The loop carries
// on after either, so no old event is left for the next PumpEvents.
bool SdlBackend::DiscardEvents() {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            open = false;
    }
    return open;
}

// Seconds since Open succeeded, taken from SDL's high-resolution counter and not from the time of
// day, so a changed system clock does not disturb it.
double SdlBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - m_state->start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::Present(std::span<const std::uint8_t> rgba, int width, int height) {
    // A frame of another size, or a buffer too short for its size, is dropped and the window keeps
    // its last picture. The copy below would otherwise read past the end of rgba or write a
    // texture of the wrong shape.
    if (m_state->texture == nullptr || width != m_state->width || height != m_state->height ||
        rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return;
    }
    // The frame's row 0 is the bottom row; SDL's is the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The buffer is kept in the State, so after the first frame this allocates nothing. With a
    // height of 3, rows 2, 1, 0 of the frame become rows 0, 1, 2 for SDL.
    m_state->flipped.resize(row * height);
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgba.data() + row * (height - 1 - y), row, m_state->flipped.data() + row * y);
    }
    SDL_UpdateTexture(m_state->texture, nullptr, m_state->flipped.data(), static_cast<int>(row));
    SDL_SetRenderDrawColor(m_state->renderer, 0, 0, 0, 255);
    // Clearing to black also paints the bars beside the frame when the window has another shape.
    SDL_RenderClear(m_state->renderer);
    SDL_RenderCopy(m_state->renderer, m_state->texture, nullptr, nullptr);
    SDL_RenderPresent(m_state->renderer);
}

}  // namespace engine::sdl

namespace engine::sdl {

// Reads back what the renderer really draws, bottom row first like the frames given to Present.
// Returns false when there is no renderer, when the window is scaled or when reading fails; rgba
// is left untouched in these cases.
bool SdlBackend::ReadPresented(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (m_state->renderer == nullptr) return false;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(m_state->renderer, &outputWidth, &outputHeight);
    // Only an unscaled window shows the frame pixel for pixel.
    if (outputWidth != m_state->width || outputHeight != m_state->height) return false;
    width = outputWidth;
    height = outputHeight;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> topFirst(row * height);
    // Draw the last frame again into the window's back buffer and read it before presenting.
    SDL_SetRenderDrawColor(m_state->renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_state->renderer);
    SDL_RenderCopy(m_state->renderer, m_state->texture, nullptr, nullptr);
    // The pixels must be read before SDL_RenderPresent, since the back buffer's content is
    // undefined after it.
    if (SDL_RenderReadPixels(m_state->renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, topFirst.data(),
                             static_cast<int>(row)) != 0) {
        return false;
    }
    SDL_RenderPresent(m_state->renderer);
    rgba.resize(row * height);
    for (int y = 0; y < height; ++y) {
        // The same flip as in Present, the other way round, so the result can be compared with the
        // engine's frame byte by byte.
        std::copy_n(topFirst.data() + row * (height - 1 - y), row, rgba.data() + row * y);
    }
    return true;
}

}  // namespace engine::sdl
