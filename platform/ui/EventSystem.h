#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventData.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

// Turns the pointer (the first touch, or the mouse) into user-interface events, once per frame in
// the engine's Input phase (after the input snapshot is taken, before Update). It ray-tests the
// raycast-target graphics of every canvas from the top down (the last drawn first; canvas groups
// that do not block raycasts and masks that clip the point are respected) and sends pointer
// enter, exit, down, up, click (down and up on the same object without a drag), begin drag,
// drag, end drag (after pixelDragThreshold pixels of movement), drop and scroll to the
// components that implement the handler interfaces, each event going to the nearest object from
// the hit one upwards that handles it. Objects below a non-interactable canvas group still stop
// the ray but receive nothing. One per app; the first enabled one is current().
class EventSystem : public UIBehaviour {
public:
    EventSystem();
    ~EventSystem() override;

    // The event system in charge, or null.
    static EventSystem* current();

    // Pixels the pointer must move from the press before a drag begins.
    int pixelDragThreshold = 10;

    core::GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Sends deselect to the old selection and select to the new one (null clears).
    void SetSelectedGameObject(core::GameObject* selected);

    // True when the pointer's latest position is over a raycast target (kept through the frame
    // of a release). The pointer id is accepted for familiarity; there is one pointer.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;

    // Every raycast target under screenPosition, topmost first.
    void RaycastAll(core::Vector2 screenPosition, std::vector<RaycastResult>& results) const;

    // The pointer's state as the last frame left it.
    const PointerEventData& pointerEventData() const { return m_pointer; }

    // One step of event processing; the Input-phase hook calls it each frame.
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPress(core::GameObject* over);
    void ProcessRelease(core::GameObject* over);
    void ProcessDrag();
    void HandleEnterExit(core::GameObject* newEnter);

    PointerEventData m_pointer;
    core::Ref<core::GameObject> m_selected;
    core::Ref<core::GameObject> m_over;
    bool m_pressed = false;
    bool m_mouseSeen = false;
    bool m_selectionGuard = false;
    core::Vector2 m_lastPosition;
    core::Engine* m_hookEngine = nullptr;
    core::HookId m_hook = 0;
    mutable std::vector<RaycastResult> m_hits;
};

}  // namespace engine::ui
