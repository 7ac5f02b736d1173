#pragma once

#include <array>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during the current frame. Positions are screen pixels with the origin
// at the bottom left.
struct Touch {
    int fingerId = 0;
    core::Vector2 position;
    core::Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape };

// What a backend reports between two frames. The backend pushes events as they arrive; the
// frame's input phase applies them with BeginFrame, so everything the app reads in one frame is
// one consistent snapshot.
struct InputEvent {
    // CloseRequest: the user asked to close the app's window (its close button, the window
    // manager's close request); the runtime decides whether that quits (RuntimeSettings).
    enum class Kind {
        MouseDown,
        MouseUp,
        MouseMove,
        TouchDown,
        TouchMove,
        TouchUp,
        // The system took the touch away (a call, the window losing focus): the finger ends
        // with the phase Canceled instead of Ended.
        TouchCancel,
        Wheel,
        KeyDown,
        CloseRequest
    };
    Kind kind = Kind::MouseMove;
    int id = 0;                 // mouse button (0 left, 1 right, 2 middle) or finger id
    core::Vector2 position;     // screen pixels, bottom-left origin
    float wheel = 0.0f;         // Wheel: notches, positive away from the user
    KeyCode key = KeyCode::Escape;
};

// The device's touches, mouse, wheel and back key, read by the app the way a game engine's
// input class is read. One instance per app (Current()); tests make their own.
//
// A press and a release of the same finger or button that arrive within one frame are spread
// over two frames, so the app always sees the press (a quick tap on a fast machine is not lost).
// On a desktop without a touch screen the left mouse button also acts as finger 0; on a touch
// screen finger 0 also acts as the left mouse button and moves the mouse position, so code
// that reads the mouse works under a finger too.
class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The instance the static readers use: the most recently created live one.
    static Input* Current();

    // Backend side.
    void Push(const InputEvent& event);
    // Applies pending events for a new frame (call once per frame, in the input phase).
    void BeginFrame();
    // Whether the device has a touch screen; without one the mouse plays finger 0.
    void SetTouchScreenPresent(bool present) { m_touchScreen = present; }

    // App side (static facade over Current(), empty when there is none).
    static int touchCount();
    static Touch GetTouch(int index);  // index in [0, touchCount())
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static core::Vector3 mousePosition();
    // "Mouse ScrollWheel": wheel notches this frame scaled by 0.1 per notch, as engines report it.
    static float GetAxis(std::string_view name);
    static bool GetKeyDown(KeyCode key);
    // True during the frame in which the user asked to close the window, like a key press.
    static bool closeRequested();
    // Takes this frame's press of key for the caller: GetKeyDown reads false for everyone else
    // until the key is pressed again, so one press is one action.
    static void UseKeyDown(KeyCode key);
    static bool touchSupported();

private:
    struct Finger {
        int id;
        core::Vector2 position;
        core::Vector2 previous;
        TouchPhase phase;
    };

    void Apply(const InputEvent& event, std::vector<int>& changedThisFrame);
    void FingerDown(int id, core::Vector2 at);
    void FingerMove(int id, core::Vector2 at);
    void FingerUp(int id, core::Vector2 at, TouchPhase phase = TouchPhase::Ended);
    Finger* FindFinger(int id);
    // Finger 0 pressing (or lifting) the left button at its position.
    void MouseFromFinger(core::Vector2 at, bool pressed);

    std::deque<InputEvent> m_pending;
    std::vector<Finger> m_fingers;
    std::array<bool, 3> m_buttons{};
    std::array<bool, 3> m_buttonsDown{};
    std::array<bool, 3> m_buttonsUp{};
    core::Vector2 m_mouse;
    float m_wheel = 0.0f;
    bool m_escapeDown = false;
    bool m_closeRequested = false;
    bool m_touchScreen = false;
    Input* m_previousCurrent = nullptr;
};

}  // namespace engine::input
