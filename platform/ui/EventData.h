#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

class EventSystem;
class Graphic;

// One graphic under a screen point, as the event system's ray test found it.
struct RaycastResult {
    core::Ref<core::GameObject> gameObject;
    core::Ref<Graphic> graphic;
    core::Vector2 screenPosition;
    core::Vector3 worldPosition;
    const render::Camera* eventCamera = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // drawing position within its canvas; later is higher
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// What every event carries: the event system, and whether a handler used it up.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem;
    bool used() const { return m_used; }
    void Use() { m_used = true; }
    void Reset() { m_used = false; }

private:
    bool m_used = false;
};

// The state of the pointer (the first finger, or the mouse) handed to pointer handlers.
// Positions are screen pixels, bottom-left origin; objects are weak handles.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left, Right, Middle };

    using BaseEventData::BaseEventData;

    int pointerId = -1;  // the finger id, or -1 for the mouse
    InputButton button = InputButton::Left;
    core::Vector2 position;
    core::Vector2 delta;          // movement since the last frame
    core::Vector2 pressPosition;  // where the current press began
    core::Vector2 scrollDelta;    // wheel notches this frame, y away from the user
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    core::Ref<core::GameObject> pointerEnter;     // the object the pointer is over
    core::Ref<core::GameObject> pointerPress;     // the object that took the press
    core::Ref<core::GameObject> rawPointerPress;  // the object under the press
    core::Ref<core::GameObject> lastPress;
    core::Ref<core::GameObject> pointerDrag;      // the object being dragged
    std::vector<core::Ref<core::GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.0f;  // unscaled seconds of the last press

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
    bool IsScrolling() const { return scrollDelta.x != 0.0f || scrollDelta.y != 0.0f; }
    const render::Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    const render::Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera; }
};

}  // namespace engine::ui
