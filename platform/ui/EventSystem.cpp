/*
 * Polls the touch or mouse state and turns what changed since the last frame into handler calls on
 * game objects. OnEnable registers the system and hooks Process into the engine's Input phase;
 * Process picks one pointer, raycasts it through the root canvases, then runs hover, press, drag
 * and release in that order. These steps share m_pointer, which carries the hovered, pressed and
 * dragged objects from frame to frame, so reordering them changes what handlers see. Handlers may
 * alter that state or remove objects, so references are fetched again after some dispatches.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine::ui {

using core::GameObject;
using core::Vector2;
using input::Input;

namespace {

// Enabled systems in the order they were enabled. The front one is current(), so when it is
// disabled the next one takes over.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// A hit with what decides whether it is drawn above another one.
struct Hit {
    RaycastResult result;
    bool overlay;
    float cameraDepth;
    float distance;
    std::uint64_t creation;
};

// The first key that differs decides: overlay, camera depth, sorting order, distance, canvas
// creation, then draw order. With cameras at depth 1 and 0, the hit on depth 1 wins even if its
// sortingOrder is lower. Camera depth and distance are skipped between two overlay hits. Equal
// hits return false both ways, as the sort requires.
bool IsAbove(const Hit& a, const Hit& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (!a.overlay && a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.result.sortingOrder != b.result.sortingOrder) return a.result.sortingOrder > b.result.sortingOrder;
    if (!a.overlay && a.distance != b.distance) return a.distance < b.distance;
    if (a.creation != b.creation) return a.creation > b.creation;
    return a.result.depth > b.result.depth;
}

// Collects the raycast targets of one canvas under a world point.
class RayVisitor final : public CanvasVisitor {
public:
    RayVisitor(core::Vector3 world, Vector2 screen, const render::Camera* camera, Hit base,
               std::vector<Hit>& out)
        : m_world(world), m_screen(screen), m_camera(camera), m_base(base), m_out(out) {}

    void VisitGraphic(Graphic& graphic, const CanvasWalkState& state, bool) override {
        // Counted before any test can return, so depth is the graphic's position in the whole walk
        // and not just among the hits.
        const int order = m_order++;
        if (!graphic.raycastTarget || !state.blocksRaycasts) return;
        if (state.clipped && !state.clip.Contains(m_world.XY())) return;
        const RectTransform* rt = graphic.rectTransform();
        if (rt == nullptr) return;
        // The point keeps its world x and y but takes z from the graphic's own world matrix, so
        // the inverse transform below works on a point level with the graphic's origin.
        const core::Vector3 onPlane{m_world.x, m_world.y, state.world.m[14]};
        const core::Vector3 local = state.world.InverseAffine().MultiplyPoint(onPlane);
        if (!rt->rect().Contains(local.XY())) return;
        // Asked last, so an override of Raycast only has to judge points already inside the
        // rectangle and the clip area.
        if (!graphic.Raycast(m_screen, m_camera)) return;
        Hit hit = m_base;
        hit.result.gameObject = graphic.gameObject();
        hit.result.graphic = &graphic;
        hit.result.screenPosition = m_screen;
        hit.result.worldPosition = onPlane;
        hit.result.eventCamera = m_camera;
        hit.result.depth = order;
        m_out.push_back(hit);
    }

private:
    core::Vector3 m_world;
    Vector2 m_screen;
    const render::Camera* m_camera;
    Hit m_base;
    std::vector<Hit>& m_out;
    int m_order = 0;
};

}  // namespace

EventSystem::EventSystem() = default;

// Erases again in case the object is destroyed without OnDisable having run; erasing an absent
// pointer does nothing.
EventSystem::~EventSystem() { std::erase(Enabled(), this); }

EventSystem* EventSystem::current() {
    const auto& systems = Enabled();
    return systems.empty() ? nullptr : systems.front();
}

void EventSystem::OnEnable() {
    Enabled().push_back(this);
    m_pointer.eventSystem = this;
    if (core::Engine* engine = core::Engine::Current()) {
        m_hookEngine = engine;
        // The hook captures this, so it has to be removed before the system goes away; OnDisable
        // does that.
        m_hook = engine->AddFrameHook(core::FramePhase::Input, [this] { Process(); });
    }
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
    // The stored engine is only compared until it proves to be the current one, since it may have
    // been replaced since OnEnable.
    if (m_hookEngine != nullptr && m_hookEngine == core::Engine::Current()) {
        m_hookEngine->RemoveFrameHook(m_hook);
    }
    m_hookEngine = nullptr;
    // Whatever was hovered or pressed is let go without events: the system that saw it is gone.
    m_pointer = PointerEventData(this);
    m_pressed = false;
    m_over.Reset();
}

// Changes the selection and notifies both sides, old one first. The guard refuses calls made from
// inside OnDeselect or OnSelect, so a handler cannot start a nested change; such a call logs an
// error and leaves the selection alone.
void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (m_selectionGuard) {
        core::Log::Error("EventSystem: SetSelectedGameObject called while the selection is changing");
        return;
    }
    if (selected == m_selected.Get()) return;
    m_selectionGuard = true;
    BaseEventData data(this);
    GameObject* old = m_selected.Get();
    // Stored before either event is sent, so handlers that ask for the current selection already
    // get the new object.
    m_selected = selected;
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    m_selectionGuard = false;
}

bool EventSystem::IsPointerOverGameObject() const { return static_cast<bool>(m_over); }

bool EventSystem::IsPointerOverGameObject(int) const { return IsPointerOverGameObject(); }

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const {
    results.clear();
    // Kept between calls to reuse its storage, so RaycastAll must not be entered again while a
    // call is still running.
    static std::vector<Hit> hits;
    hits.clear();
    const std::vector<Canvas*> canvases = Canvas::allCanvases();
    for (Canvas* canvas : canvases) {
        // Only root canvases start a walk; a nested canvas is not walked a second time from here.
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        canvas->UpdateRootPlacement();
        const render::Camera* camera = canvas->eventCamera();
        if (camera != nullptr) {
            const render::RectInt view = camera->pixelRect();
            // Half-open test: a view from x 0 to 800 accepts 799.5 but not 800, so two views side
            // by side never both claim the shared edge.
            if (!(screenPosition.x >= view.x && screenPosition.x < view.xMax() &&
                  screenPosition.y >= view.y && screenPosition.y < view.yMax())) {
                continue;
            }
        }
        Hit base;
        base.overlay = canvas->IsScreenOverlay();
        base.cameraDepth = camera ? camera->depth : 0.0f;
        // A plain difference along world z, not a length; the smaller value counts as nearer in
        // IsAbove.
        base.distance = camera && camera->transform()
                            ? canvas->transform()->position().z - camera->transform()->position().z
                            : 0.0f;
        base.creation = canvas->creationIndex();
        base.result.sortingOrder = canvas->sortingOrder;
        const core::Vector3 world = RectTransformUtility::ScreenToWorldPoint(camera, screenPosition);
        RayVisitor visitor(world, screenPosition, camera, base, hits);
        // The walk starts from the parent's matrix, or identity at the scene root, because the
        // canvas object's own transform is applied during the walk.
        const core::Transform* parent = canvas->transform()->parent();
        WalkCanvasHierarchy(*canvas->gameObject(),
                            parent ? parent->localToWorldMatrix() : core::Matrix4x4::Identity(),
                            &visitor, false);
    }
    std::stable_sort(hits.begin(), hits.end(), IsAbove);
    for (const Hit& hit : hits) results.push_back(hit.result);
}

void EventSystem::Process() {
    // Several systems can be enabled and hooked, but only the front one handles input, so events
    // are not sent twice.
    if (current() != this || Input::Current() == nullptr) return;
    // A touch screen has a pointer only while a finger is down; elsewhere the mouse is the
    // pointer (its left button arrives as finger 0) and keeps hovering after a release.
    const bool touchMode = Input::touchSupported();
    bool present = false;
    bool pressed = false;
    bool released = false;
    Vector2 position = m_lastPosition;
    int pointerId = -1;
    if (Input::touchCount() > 0) {
        int index = 0;
        // While a press is held, follow the finger that started it, even if its index in the touch
        // list changes. With no press the first touch is used.
        for (int i = 0; m_pressed && i < Input::touchCount(); ++i) {
            if (Input::GetTouch(i).fingerId == m_pointer.pointerId) index = i;
        }
        const input::Touch touch = Input::GetTouch(index);
        present = true;
        position = touch.position;
        // A touch that begins while another is pressed starts no second press; there is only one
        // pointer state to hold it.
        pressed = touch.phase == input::TouchPhase::Began && !m_pressed;
        released = touch.phase == input::TouchPhase::Ended || touch.phase == input::TouchPhase::Canceled;
        pointerId = touchMode ? touch.fingerId : -1;
        m_mouseSeen = m_mouseSeen || !touchMode;
    } else if (!touchMode) {
        position = Input::mousePosition().XY();
        // A mouse still at (0, 0) has probably not reported a position yet, so nothing is hovered
        // until it leaves that point or a button press arrives. Once set, the flag stays set.
        m_mouseSeen = m_mouseSeen || position.x != 0.0f || position.y != 0.0f;
        present = m_mouseSeen;
    }
    // A press whose release was never seen (the finger vanished) ends here.
    if (m_pressed && !present) released = true;
    // A release with no press on record, such as a finger already down when the system was
    // enabled, sends no up or click.
    if (released && !m_pressed) released = false;

    // Canvases are brought up to date first so that the raycast tests current rectangles.
    Canvas::ForceUpdateCanvases();
    GameObject* over = nullptr;
    m_pointer.pointerCurrentRaycast = {};
    if (present) {
        RaycastAll(position, m_hits);
        if (!m_hits.empty()) {
            m_pointer.pointerCurrentRaycast = m_hits.front();
            over = m_hits.front().gameObject.Get();
        }
    }
    m_over = over;
    m_pointer.pointerId = pointerId;
    m_pointer.button = PointerEventData::InputButton::Left;
    // Zero on a press, because a finger can land far from the last one. Lifting at (100, 100) and
    // touching at (500, 300) would otherwise look like a move of (400, 200).
    m_pointer.delta = pressed ? Vector2{} : position - m_lastPosition;
    m_pointer.position = position;
    m_pointer.scrollDelta = {0.0f, Input::GetAxis("Mouse ScrollWheel") * 10.0f};
    m_lastPosition = position;

    // Hover is updated before the press so an object is entered before it gets pointer down. A
    // lifted finger skips this and leaves everything after its release has been processed.
    if (present && !(touchMode && released)) HandleEnterExit(over);
    if (pressed) ProcessPress(over);
    // Runs before the release, so movement in the final frame still reaches the drag and can still
    // turn a click into one.
    if (m_pressed) ProcessDrag();
    if (released) ProcessRelease(over);
    if (touchMode && released) HandleEnterExit(nullptr);
    if (!present) HandleEnterExit(nullptr);
    if (present && m_pointer.IsScrolling() && over != nullptr) {
        GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(over);
        ExecuteEvents::Execute<IScrollHandler>(target,
                                               [&](IScrollHandler& h) { h.OnScroll(m_pointer); });
    }
}

void EventSystem::ProcessPress(GameObject* over) {
    PointerEventData& data = m_pointer;
    m_pressed = true;
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Pressing somewhere that cannot be selected clears the selection.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != m_selected.Get()) {
        // Done before pointer down is sent, so a handler that selects itself in OnPointerDown is
        // not deselected again.
        SetSelectedGameObject(nullptr);
    }
    GameObject* pressedObject = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object that handles only clicks still has to be remembered as pressed, or the release
    // could not match it.
    if (pressedObject == nullptr) pressedObject = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const float now = core::Time::unscaledTime();
    // Counts quick repeated presses on one object, measured from press to press in unscaled time.
    // Presses at 1.0 s and 1.2 s give 2; another at 1.6 s comes 0.4 s later and starts again at 1.
    if (pressedObject != nullptr && pressedObject == data.lastPress.Get() && now - data.clickTime < 0.3f) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressedObject;
    data.rawPointerPress = over;
    // Looked up by IDragHandler, so an object that implements only IBeginDragHandler or
    // IEndDragHandler is never dragged.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.Get()) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::ProcessDrag() {
    PointerEventData& data = m_pointer;
    GameObject* drag = data.pointerDrag.Get();
    if (drag == nullptr || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        const Vector2 moved = data.position - data.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squared lengths from the press position, so slow movement adds up over frames.
        // With a threshold of 10, an offset of (6, 7) gives 85 and waits, while (8, 6) gives 100
        // and begins. A handler can clear useDragThreshold in OnInitializePotentialDrag to begin
        // on the first movement.
        if (data.useDragThreshold && moved.x * moved.x + moved.y * moved.y < threshold * threshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A press that turned into a drag is no longer a click.
        data.eligibleForClick = false;
    }
    // When the drag belongs to another object, such as a scroll view around a pressed button, the
    // pressed one gets its up now and is forgotten, so the release sends it nothing more.
    if (GameObject* press = data.pointerPress.Get(); press != nullptr && press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    // Fetched again because the handlers above may have changed or destroyed the dragged object;
    // Execute accepts null.
    drag = data.pointerDrag.Get();
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessRelease(GameObject* over) {
    PointerEventData& data = m_pointer;
    m_pressed = false;
    GameObject* press = data.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click goes through only if the nearest click handler under the release point is the
    // pressed object, so pressing one child of a button and releasing over another still clicks.
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    press = data.pointerPress.Get();
    // Noted before the state is reset. Drop is sent first and end drag last, while dragging and
    // pointerDrag are still set for both.
    const bool wasDragging = data.dragging && data.pointerDrag;
    if (press != nullptr && press == clickTarget && data.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (wasDragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
    }
    // Copied before the reset below; ProcessPress compares it to count repeated clicks.
    data.lastPress = data.pointerPress;
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    if (wasDragging) {
        if (GameObject* drag = data.pointerDrag.Get()) {
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        }
    }
    data.dragging = false;
    data.pointerDrag.Reset();
}

// Moves the hover from the last entered object to newEnter, where null means leave everything.
// Unlike the other pointer events, enter and exit go to each object along the parent chain, not
// just the nearest handler.
void EventSystem::HandleEnterExit(GameObject* newEnter) {
    PointerEventData& data = m_pointer;
    GameObject* oldEnter = data.pointerEnter.Get();
    if (newEnter == nullptr || oldEnter == nullptr) {
        // Leaving everything: exit whatever is still hovered.
        const auto hovered = data.hovered;
        // Iterates over a copy, so handlers cannot disturb the loop. This also runs when the
        // entered object has been destroyed: its surviving ancestors are exited here and entered
        // afresh below if they are still under the pointer.
        for (const auto& object : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(object.Get(),
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        }
        data.hovered.clear();
        data.pointerEnter.Reset();
        if (newEnter == nullptr) return;
        oldEnter = nullptr;
    }
    if (oldEnter == newEnter) return;
    // Objects above both stay entered; the old branch below them is exited, the new one entered.
    GameObject* common = nullptr;
    for (GameObject* a = oldEnter; a != nullptr && common == nullptr; a = a->parent()) {
        if (newEnter->IsChildOf(a)) common = a;
    }
    // Going from C in A/B/C to D in A/D, the common object is A: C and B are exited, innermost
    // first, then D is entered and A hears nothing.
    for (GameObject* t = oldEnter; t != nullptr && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
        std::erase(data.hovered, core::Ref<GameObject>(t));
    }
    data.pointerEnter = newEnter;
    for (GameObject* t = newEnter; t != nullptr && t != common; t = t->parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
        data.hovered.emplace_back(t);
    }
}

}  // namespace engine::ui
