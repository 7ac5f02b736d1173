/*
 * Turns one finger or the secondary mouse button into movement of the glow camera while the
 * painter is in zoom mode. Update reads the input and hands points to the ViewDrag; LateUpdate
 * settles that into a camera position and tells the painter which part of the canvas is in view.
 * Points are measured against the centre and scale noted when the drag began, so moving the camera
 * does not shift the points that move it. The pinch flags come from GlowCameraZoom, and
 * zoomStartedBefore is cleared here once a lone finger takes over.
 */
#include "glow/GlowCameraDrag.h"

#include <cmath>

#include "glow/GlowCameraZoom.h"
#include "glow/Painter.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventSystem.h"

namespace colorwood::glow {

using engine::core::Ref;
using engine::core::Vector2;
using engine::input::Input;
using engine::input::TouchPhase;

Ref<GlowCameraDrag> GlowCameraDrag::instance;

void GlowCameraDrag::Awake() { instance = Ref<GlowCameraDrag>(this); }

void GlowCameraDrag::OnDestroy() {
    // A newer component may already have taken instance in its Awake, and that one must stay.
    if (instance.Get() == this) instance = {};
}

void GlowCameraDrag::Start() {
    drag.maxSpeed = drag.speed;
    m_rest.SetTravel(RestingTouches::RestingTravel(engine::render::Screen::width(), engine::render::Screen::height()));
}

bool GlowCameraDrag::OverControl(Vector2 screen) {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    if (!events) return false;
    std::vector<engine::ui::RaycastResult> hits;
    events->RaycastAll(screen, hits);
    return !hits.empty();
}

// With a centre of (1, 0), a scale of 0.5 and a rest point of (2, 2) this gives (2, 1).
Vector2 GlowCameraDrag::WorldPoint(Vector2 screen) const {
    const Painter* painter = Painter::instance.Get();
    const Vector2 rest = painter ? painter->RestPoint(screen) : Vector2{};
    return m_dragCentre + rest * m_dragScale;
}

void GlowCameraDrag::BeginAt(Vector2 screen, int finger) {
    if (!targetCamera || !GlowCameraZoom::instance) return;
    const auto c = targetCamera->transform()->position();
    m_dragCentre = {c.x, c.y};
    const float initial = GlowCameraZoom::instance->initialOrthographicSize;
    m_dragScale = initial > 0.0f ? targetCamera->orthographicSize / initial : 1.0f;
    m_finger = finger;
    drag.Begin(WorldPoint(screen), m_dragCentre);
}

void GlowCameraDrag::Reset() {
    drag = ViewDrag{};
    drag.maxSpeed = drag.speed;
    isRunning = rightClickBegan = false;
    m_finger = -1;
}

void GlowCameraDrag::Release() {
    drag.Release();
    rightClickBegan = false;
    m_finger = -1;
}

void GlowCameraDrag::Update() {
    m_rest.Update(RestingTouches::FrameTouches());
    Painter* painter = Painter::instance.Get();
    GlowCameraZoom* zoom = GlowCameraZoom::instance.Get();
    if (!painter || !painter->isZomming || !zoom) {
        if (drag.touchBegan) Release();
        return;
    }
    // Nothing drags while two fingers pinch.
    if (zoom->isCameraZooming) return;
    const Vector2 pointer = Input::mousePosition().XY();
    const bool pressed = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
    // A press on a control (the bars, the strip) is the control's, not a drag.
    if (pressed && OverControl(Input::touchCount() > 0 ? Input::GetTouch(0).position : pointer)) return;
    // Release leaves this set, so later drags need no new press to turn it on until Reset or a
    // zoom button's press clears it.
    if (pressed) isRunning = true;
    if (Input::GetMouseButtonDown(1)) {
        rightClickBegan = true;
        BeginAt(pointer, -1);
    }
    if (!isRunning) return;
    if (rightClickBegan) {
        // The second test catches a button let go in a frame that returned early, such as during a
        // pinch.
        if (Input::GetMouseButtonUp(1) || !Input::GetMouseButton(1)) {
            Release();
        } else if (drag.touchBegan) {
            drag.Move(WorldPoint(pointer));
        }
        return;
    }
    const auto& active = m_rest.active();
    if (active.size() != 1) {
        // A second finger leaves the drag as it is; it ends here once no finger is left.
        if (active.empty() && drag.touchBegan) Release();
        return;
    }
    const engine::input::Touch& t = active.front();
    switch (t.phase) {
    case TouchPhase::Began:
        zoom->zoomStartedBefore = false;
        if (!OverControl(t.position)) BeginAt(t.position, t.fingerId);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        // After a pinch a still finger begins the drag anew each frame, because the flag falls on
        // a move. The moved frame after that is the first to call Move.
        if (zoom->zoomStartedBefore || !drag.touchBegan || t.fingerId != m_finger) {
            // After a pinch the drag starts again where the finger is.
            if (t.phase == TouchPhase::Moved) zoom->zoomStartedBefore = false;
            BeginAt(t.position, t.fingerId);
        } else if (t.phase == TouchPhase::Moved) {
            drag.Move(WorldPoint(t.position));
        }
        break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!zoom->zoomStartedBefore && drag.touchBegan) Release();
        break;
    }
}

void GlowCameraDrag::LateUpdate() {
    Painter* painter = Painter::instance.Get();
    GlowCameraZoom* zoom = GlowCameraZoom::instance.Get();
    if (!painter || !zoom || !targetCamera) return;
    engine::core::Transform* t = targetCamera->transform();
    if (painter->isZomming) {
        difference = zoom->initialOrthographicSize - zoom->currentOrthographicSize;
        // The limits come from the zoom's target size, not the camera's eased one, and must be set
        // before Settle uses them.
        ViewDrag::SymmetricLimits(zoom->initialOrthographicSize, zoom->currentOrthographicSize, painter->CanvasAspect(),
                                  xClamp, yClamp);
        const auto c = t->position();
        const Vector2 moved = drag.Settle({c.x, c.y}, xClamp, yClamp, engine::core::Time::smoothDeltaTime());
        t->SetPosition({moved.x, moved.y, c.z});
    }
    // Done outside zoom mode too, since the camera's size may still be easing.
    const auto c = t->position();
    const float initial = zoom->initialOrthographicSize;
    painter->ShowView({c.x, c.y}, initial > 0.0f ? targetCamera->orthographicSize / initial : 1.0f);
}

}  // namespace colorwood::glow
