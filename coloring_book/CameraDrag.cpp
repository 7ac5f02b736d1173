/*
 * Pans the camera over the picture in Zoom mode. Update turns the secondary mouse button or a
 * single active touch into Begin, Move and Release calls on a ViewDrag, and LateUpdate settles the
 * camera within the limits for the current zoom. It shares static flags with CameraZoom, so that a
 * pinch suspends the drag and the next finger movement re-anchors it. SetupCameraDrag has to run
 * first, as it records the starting orthographic size and the margins that the limits are worked
 * out from.
 */
#include "coloring_book/CameraDrag.h"

#include <cmath>

#include "coloring_book/CameraZoom.h"
#include "coloring_book/DrawManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::Ref;
using engine::core::Vector2;
using engine::input::Input;
using engine::input::TouchPhase;

Ref<CameraDrag> CameraDrag::instance;
bool CameraDrag::isRunning = false;
bool CameraDrag::touchBegan = false;
bool CameraDrag::isCameraDraging = false;

void CameraDrag::Awake() {
    instance = Ref<CameraDrag>(this);
    isRunning = touchBegan = isCameraDraging = false;
}

void CameraDrag::OnDestroy() {
    // Only the current instance clears the shared state; if another has taken over in Awake, its
    // flags stay.
    if (instance.Get() == this) {
        instance = {};
        isRunning = touchBegan = isCameraDraging = false;
    }
}

void CameraDrag::SetupCameraDrag(engine::ui::RectTransform* area) {
    isRunning = touchBegan = isCameraDraging = false;
    rightClickBegan = false;
    // Replaces the whole drag state, so no anchor is left from an earlier setup.
    drag = ViewDrag{};
    drag.maxSpeed = drag.speed;
    initialOrthographicSize = targetCamera ? targetCamera->orthographicSize : 0.0f;
    m_area = Ref<engine::ui::RectTransform>(area);
    // Margins are kept as positive sizes: an offsetMin y of 120 and an offsetMax y of -200 give
    // 120 and 200.
    BottomSize = area ? std::fabs(area->offsetMin().y) : 0.0f;
    TopSize = area ? std::fabs(area->offsetMax().y) : 0.0f;
    m_rest.Clear();
    m_rest.SetTravel(RestingTouches::RestingTravel(engine::render::Screen::width(), engine::render::Screen::height()));
    m_finger = -1;
}

Vector2 CameraDrag::WorldPoint(Vector2 screen) const {
    // Converted with the view saved when the drag began, not the live camera. The camera moves
    // during the drag, and measuring with it would feed that movement back into the next point.
    const auto world = m_dragView.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return {world.x, world.y};
}

bool CameraDrag::OverPicture(Vector2 screen) const {
    engine::ui::EventSystem* events = engine::ui::EventSystem::current();
    // With no event system or picture area to test against, the whole screen counts as picture.
    if (!events || !m_area) return true;
    std::vector<engine::ui::RaycastResult> hits;
    events->RaycastAll(screen, hits);
    if (hits.empty() || !hits.front().gameObject) return false;
    const engine::core::GameObject* hit = hits.front().gameObject.Get();
    const engine::core::GameObject* picture = m_area->gameObject();
    // The first hit may be a child of the picture, so its parents are searched too; a bar in front
    // fails the test.
    for (const engine::core::GameObject* o = hit; o; o = o->parent())
        if (o == picture) return true;
    return false;
}

void CameraDrag::BeginAt(Vector2 screen, int finger) {
    if (!targetCamera) return;
    // The view and the camera position are taken together, so later points are measured against
    // the same start.
    m_dragView = targetCamera->View();
    m_finger = finger;
    const auto c = targetCamera->transform()->position();
    drag.Begin(WorldPoint(screen), {c.x, c.y});
}

void CameraDrag::MoveTo(Vector2 screen) {
    if (!drag.touchBegan) return;
    drag.Move(WorldPoint(screen));
}

void CameraDrag::Release() {
    drag.Release();
    rightClickBegan = false;
    m_finger = -1;
}

void CameraDrag::Update() {
    // Updated before the mode check, so touches are followed in the other modes too and are
    // already known when Zoom begins.
    m_rest.Update(RestingTouches::FrameTouches());
    if (!DrawManager::instance || DrawManager::instance->mode != DrawManager::Mode::Zoom) {
        // Leaving Zoom mode in the middle of a drag ends it here, as the code below is not
        // reached.
        if (drag.touchBegan) Release();
        touchBegan = isCameraDraging = false;
        return;
    }
    const Vector2 pointer = Input::mousePosition().XY();
    // A drag starts only on the picture, not on the bars around it.
    if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || Input::touchCount() > 0)
        PointerOverImage(OverPicture(Input::touchCount() > 0 ? Input::GetTouch(0).position : pointer));
    // Blocks only the start of a drag; one already begun goes on when the pointer passes over a
    // bar.
    if (IsPointerOverUIObject && !drag.touchBegan) return;

    if (Input::GetMouseButtonDown(0)) isRunning = true;
    if (Input::GetMouseButtonDown(1)) {
        // The secondary button drags with the mouse; touches and the primary button come below
        // as fingers (the primary button plays the first finger).
        isRunning = true;
        rightClickBegan = true;
        BeginAt(pointer, -1);
    }
    if (!isRunning) return;

    if (rightClickBegan) {
        // The button not being held also ends the drag, in case the frame with its release was not
        // handled here.
        if (Input::GetMouseButtonUp(1) || !Input::GetMouseButton(1)) {
            Release();
        } else {
            MoveTo(pointer);
        }
    } else {
        // One finger drags; a pinch or a resting palm does not.
        const auto& active = m_rest.active();
        if (active.size() == 1 && !CameraZoom::isCameraZooming) {
            const engine::input::Touch& t = active.front();
            switch (t.phase) {
            case TouchPhase::Began:
                // A new finger after a pinch starts from where it is: nothing to re-anchor.
                CameraZoom::zoomStartedBefore = false;
                BeginAt(t.position, t.fingerId);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // While zoomStartedBefore is set, a still finger is anchored anew each frame. The
                // first Moved frame clears the flag and anchors once more, so panning starts with
                // the movement after it.
                if (CameraZoom::zoomStartedBefore || !drag.touchBegan || t.fingerId != m_finger) {
                    // After a pinch (or when the palm's neighbour takes over) the drag starts
                    // again where the finger is, instead of jumping the view.
                    if (t.phase == TouchPhase::Moved) CameraZoom::zoomStartedBefore = false;
                    BeginAt(t.position, t.fingerId);
                } else if (t.phase == TouchPhase::Moved) {
                    MoveTo(t.position);
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // After a pinch the drag is not released here but by the branch below, once no
                // active touch is left.
                if (!CameraZoom::zoomStartedBefore && drag.touchBegan) Release();
                break;
            }
        } else if (active.empty() && drag.touchBegan) {
            Release();
        }
    }
    touchBegan = drag.touchBegan;
    isCameraDraging = drag.isCameraDraging;
}

void CameraDrag::LateUpdate() {
    if (!DrawManager::instance || !targetCamera) return;
    difference = initialOrthographicSize - CameraZoom::currentOrthographicSize;
    const float span = initialOrthographicSize - CameraZoom::cameraScope.x;
    // The guard avoids dividing by zero. With an initial size of 5, a cameraScope.x of 2, a
    // current size of 4 and a BottomSize of 1, x is (4 - 1) / 3 + 1 = 2.
    aspect = span > 0.0f ? Vector2{(CameraZoom::currentOrthographicSize - BottomSize) / span + 1.0f,
                                   (CameraZoom::currentOrthographicSize - TopSize) / span + 1.0f}
                         : Vector2{1.0f, 1.0f};
    // Fills xClamp and yClamp, which Settle needs below; they depend on the zoom, so they are
    // worked out anew each time.
    ViewDrag::MarginLimits(initialOrthographicSize, CameraZoom::currentOrthographicSize, CameraZoom::cameraScope.x,
                           targetCamera->aspect(), BottomSize, TopSize, xClamp, yClamp);
    engine::core::Transform* t = targetCamera->transform();
    const auto c = t->position();
    // Runs in every mode and without a finger down, so the view is still held to its limits after
    // a release or a zoom.
    const Vector2 moved = drag.Settle({c.x, c.y}, xClamp, yClamp, engine::core::Time::smoothDeltaTime());
    // Only x and y come from the drag; the camera keeps its depth.
    t->SetPosition({moved.x, moved.y, c.z});
    DrawManager::instance->ShowView();
}

}  // namespace colorwood
