/*
 * Turns queued input events into a per-frame snapshot that game code polls. Push only queues;
 * BeginFrame clears the one-frame state, then feeds events to Apply, and the static queries read
 * the result from the current instance until the next BeginFrame. Mouse and touch mirror each
 * other: without a touch screen the left button drives finger 0, and finger 0's touch events drive
 * the left button. BeginFrame therefore has to run once per frame, before the code that polls.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace engine::input {
namespace {

// The instance the static queries read; while it is null they return zero, false or empty values.
Input* g_current = nullptr;

// The kinds limited to one per finger or button in a frame. Moves, wheel steps and keys are not
// limited.
bool IsPressOrRelease(InputEvent::Kind kind) {
    using K = InputEvent::Kind;
    return kind == K::MouseDown || kind == K::MouseUp || kind == K::TouchDown || kind == K::TouchUp ||
           kind == K::TouchCancel;
}

// Mouse buttons and fingers share one "changed this frame" list; keep them apart by sign.
int ChangeKey(const InputEvent& event) {
    using K = InputEvent::Kind;
    const bool mouse = event.kind == K::MouseDown || event.kind == K::MouseUp;
    // Button 0 becomes -1 and button 2 becomes -3, while fingers numbered from 0 keep their ids.
    return mouse ? -1 - event.id : event.id;
}

}  // namespace

// Remembers the instance it replaces, so a nested one can hand back on destruction. This relies on
// the inner one being destroyed first.
Input::Input() : m_previousCurrent(g_current) { g_current = this; }

Input::~Input() {
    if (g_current == this) g_current = m_previousCurrent;
}

Input* Input::Current() { return g_current; }

void Input::Push(const InputEvent& event) { m_pending.push_back(event); }

void Input::BeginFrame() {
    // Fingers that ended last frame are gone; the others stand still until they move.
    m_fingers.erase(std::remove_if(m_fingers.begin(), m_fingers.end(),
                                   [](const Finger& f) {
                                       return f.phase == TouchPhase::Ended ||
                                              f.phase == TouchPhase::Canceled;
                                   }),
                    m_fingers.end());
    for (Finger& f : m_fingers) {
        // Makes a finger's delta cover this frame's movement alone.
        f.previous = f.position;
        f.phase = TouchPhase::Stationary;
    }
    // Only the changes are cleared; held buttons and the mouse position carry over.
    m_buttonsDown = {};
    m_buttonsUp = {};
    m_wheel = 0.0f;
    m_escapeDown = false;
    m_closeRequested = false;

    std::vector<int> changed;
    while (!m_pending.empty()) {
        // Copied, because pop_front destroys the queued event before Apply uses it.
        const InputEvent event = m_pending.front();
        // A second press or release of the same finger or button waits for the next frame.
        if (IsPressOrRelease(event.kind) &&
            std::find(changed.begin(), changed.end(), ChangeKey(event)) != changed.end()) {
            // Stopping, not skipping, keeps the events in order. Down, up, down of one button
            // queued together are spread over three frames, so polling code sees each change.
            break;
        }
        m_pending.pop_front();
        Apply(event, changed);
    }
}

void Input::Apply(const InputEvent& event, std::vector<int>& changed) {
    using K = InputEvent::Kind;
    // A button outside the array still moves the mouse but changes no button state. Touch events
    // do not use this test.
    const bool validButton = event.id >= 0 && event.id < static_cast<int>(m_buttons.size());
    switch (event.kind) {
        case K::MouseDown:
            m_mouse = event.position;
            if (!validButton) return;
            changed.push_back(ChangeKey(event));
            // A repeated press of a held button does not report a second down.
            if (!m_buttons[event.id]) m_buttonsDown[event.id] = true;
            m_buttons[event.id] = true;
            // Lets code that polls touches work with a mouse. On a touch screen finger 0 is left
            // to the touch events.
            if (!m_touchScreen && event.id == 0) FingerDown(0, event.position);
            return;
        case K::MouseUp:
            m_mouse = event.position;
            if (!validButton) return;
            changed.push_back(ChangeKey(event));
            if (m_buttons[event.id]) m_buttonsUp[event.id] = true;
            m_buttons[event.id] = false;
            if (!m_touchScreen && event.id == 0) FingerUp(0, event.position);
            return;
        case K::MouseMove:
            m_mouse = event.position;
            // A mouse moving with no button held has no finger to move.
            if (!m_touchScreen && m_buttons[0]) FingerMove(0, event.position);
            return;
        case K::TouchDown:
            changed.push_back(ChangeKey(event));
            FingerDown(event.id, event.position);
            if (event.id == 0) MouseFromFinger(event.position, true);
            return;
        case K::TouchMove:
            FingerMove(event.id, event.position);
            // A move for a finger that is not down must not drag the mouse along.
            if (event.id == 0 && FindFinger(0) != nullptr) m_mouse = event.position;
            return;
        case K::TouchUp:
            changed.push_back(ChangeKey(event));
            FingerUp(event.id, event.position);
            if (event.id == 0) MouseFromFinger(event.position, false);
            return;
        case K::TouchCancel:
            changed.push_back(ChangeKey(event));
            FingerUp(event.id, event.position, TouchPhase::Canceled);
            if (event.id == 0) MouseFromFinger(event.position, false);
            return;
        case K::Wheel:
            // Several wheel events may arrive in one frame, so they add up.
            m_wheel += event.wheel;
            return;
        case K::KeyDown:
            if (event.key == KeyCode::Escape) m_escapeDown = true;
            return;
        case K::CloseRequest:
            m_closeRequested = true;
            return;
    }
}

void Input::MouseFromFinger(core::Vector2 at, bool pressed) {
    m_mouse = at;
    // The edge flags are set only on a real change, before the held state is overwritten.
    if (pressed && !m_buttons[0]) m_buttonsDown[0] = true;
    if (!pressed && m_buttons[0]) m_buttonsUp[0] = true;
    m_buttons[0] = pressed;
}

Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : m_fingers) {
        // Ended fingers stay listed until the next BeginFrame so that their last phase can be
        // polled. Skipping them here keeps a late move from reviving them.
        if (f.id == id && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) return &f;
    }
    return nullptr;
}

void Input::FingerDown(int id, core::Vector2 at) {
    if (Finger* f = FindFinger(id)) {
        // A press for a finger already down means its release was lost: treat it as a move.
        f->position = at;
        f->phase = TouchPhase::Moved;
        return;
    }
    // Previous and current position start out equal, so the press itself has no delta.
    m_fingers.push_back({id, at, at, TouchPhase::Began});
}

void Input::FingerMove(int id, core::Vector2 at) {
    Finger* f = FindFinger(id);
    if (f == nullptr) return;
    f->position = at;
    // A press and a move in one frame still read as Began, with the movement visible in the delta.
    if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
}

void Input::FingerUp(int id, core::Vector2 at, TouchPhase phase) {
    Finger* f = FindFinger(id);
    // A release without a known press is ignored, and no finger is made up for it.
    if (f == nullptr) return;
    f->position = at;
    f->phase = phase;
}

int Input::touchCount() {
    const Input* in = Current();
    // Includes fingers that ended or were canceled this frame.
    return in ? static_cast<int>(in->m_fingers.size()) : 0;
}

Touch Input::GetTouch(int index) {
    const Input* in = Current();
    if (in == nullptr || index < 0 || index >= static_cast<int>(in->m_fingers.size())) return {};
    const Finger& f = in->m_fingers[index];
    return {f.id, f.position, f.position - f.previous, f.phase};
}

bool Input::GetMouseButton(int button) {
    const Input* in = Current();
    return in && button >= 0 && button < 3 && in->m_buttons[button];
}

bool Input::GetMouseButtonDown(int button) {
    const Input* in = Current();
    return in && button >= 0 && button < 3 && in->m_buttonsDown[button];
}

bool Input::GetMouseButtonUp(int button) {
    const Input* in = Current();
    return in && button >= 0 && button < 3 && in->m_buttonsUp[button];
}

core::Vector3 Input::mousePosition() {
    const Input* in = Current();
    return in ? core::Vector3{in->m_mouse.x, in->m_mouse.y, 0.0f} : core::Vector3{};
}

float Input::GetAxis(std::string_view name) {
    const Input* in = Current();
    if (in == nullptr || name != "Mouse ScrollWheel") return 0.0f;
    // A wheel sum of 3 reads as 0.3.
    return in->m_wheel * 0.1f;
}

bool Input::GetKeyDown(KeyCode key) {
    const Input* in = Current();
    return in && key == KeyCode::Escape && in->m_escapeDown;
}

bool Input::closeRequested() {
    const Input* in = Current();
    return in && in->m_closeRequested;
}

void Input::UseKeyDown(KeyCode key) {
    Input* in = Current();
    // Consumes the key: later callers in this frame see it as not pressed.
    if (in && key == KeyCode::Escape) in->m_escapeDown = false;
}

bool Input::touchSupported() {
    const Input* in = Current();
    return in && in->m_touchScreen;
}

}  // namespace engine::input
