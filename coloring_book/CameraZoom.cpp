/*
 * Keeps a target view half-height in static state and eases the camera towards it; a smaller
 * half-height is a closer view. Update turns finger distance and the wheel into changes of the
 * target, and LateUpdate then clamps the target and moves the camera. The zoom stays off after
 * Awake until SetupCamera finds a usable range, and the camera must already have its unzoomed size
 * when that is called.
 */
#include "coloring_book/CameraZoom.h"

#include "app_shell/camera/ViewZoom.h"
#include "coloring_book/CameraDrag.h"
#include "coloring_book/DrawManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace colorwood {

using engine::core::Ref;
using engine::core::Vector2;
using engine::input::Input;

Ref<CameraZoom> CameraZoom::instance;
Vector2 CameraZoom::cameraScope{2.0f, 5.0f};
float CameraZoom::currentOrthographicSize = 0.0f;
float CameraZoom::initialOrthographicSize = 0.0f;
bool CameraZoom::isRunning = false;
bool CameraZoom::isCameraZooming = false;
bool CameraZoom::zoomStartedBefore = false;

namespace {

// A copy of the static state for ViewZoom's arithmetic. Changes to it are lost unless they are
// written back, as LateUpdate does with the target.
ViewZoom Shared() {
    ViewZoom zoom;
    zoom.min = CameraZoom::cameraScope.x;
    zoom.max = CameraZoom::cameraScope.y;
    zoom.initial = CameraZoom::initialOrthographicSize;
    zoom.target = CameraZoom::currentOrthographicSize;
    return zoom;
}

bool InZoomMode() { return DrawManager::instance && DrawManager::instance->mode == DrawManager::Mode::Zoom; }

}  // namespace

void CameraZoom::Awake() {
    instance = Ref<CameraZoom>(this);
    isRunning = isCameraZooming = zoomStartedBefore = false;
}

void CameraZoom::OnDestroy() {
    // A component that is no longer the registered one leaves the flags alone, so it cannot switch
    // off its successor.
    if (instance.Get() == this) {
        instance = {};
        isRunning = isCameraZooming = zoomStartedBefore = false;
    }
}

void CameraZoom::SetupCamera(float min, float max) {
    cameraScope = {min, max};
    zoomStartedBefore = isCameraZooming = false;
    currentOrthographicSize = initialOrthographicSize = targetCamera ? targetCamera->orthographicSize : 0.0f;
    pinch.Reset();
    m_rest.Clear();
    m_rest.SetTravel(RestingTouches::RestingTravel(engine::render::Screen::width(), engine::render::Screen::height()));
    // A drawing area shorter than the zoom's smallest view has nothing to zoom into: the range
    // would be empty or inverted and the drag's limits would divide by it.
    isRunning = Shared().enabled() && initialOrthographicSize - min > 0.0f;
    if (!isRunning) {
        engine::core::Log::Info("Coloring: no zoom for a view of " + std::to_string(initialOrthographicSize) +
                                " units in the range " + std::to_string(min) + " to " + std::to_string(max));
    }
}

void CameraZoom::ResetZoom() { currentOrthographicSize = initialOrthographicSize; }

void CameraZoom::ZoomIn(float value) {
    if (!isRunning) return;
    // At 60 frames a second, a factor of 0.5 and a value of 1800 give 0.5 × 1800 / 60 = 15 units a
    // frame. The bounds are applied later, in LateUpdate.
    currentOrthographicSize -= factor * value * engine::core::Time::deltaTime();
    if (DrawManager::instance) DrawManager::instance->mode = DrawManager::Mode::Zoom;
}

void CameraZoom::ZoomOut(float value) {
    if (!isRunning) return;
    currentOrthographicSize += factor * value * engine::core::Time::deltaTime();
    if (DrawManager::instance) DrawManager::instance->mode = DrawManager::Mode::Zoom;
}

void CameraZoom::OnZoomInPress() { CameraDrag::isRunning = false; }
void CameraZoom::OnZoomOutPress() { CameraDrag::isRunning = false; }
void CameraZoom::OnZoomInPressRelease() { CameraDrag::isRunning = true; }
void CameraZoom::OnZoomOutPressRelease() { CameraDrag::isRunning = true; }

void CameraZoom::Update() {
    // Fed before the early return, in every mode, so the record of touches has no gap when the
    // Zoom mode begins.
    m_rest.Update(RestingTouches::FrameTouches());
    if (!isRunning || !InZoomMode()) {
        pinch.twoTouchesOrMoreDetected = isCameraZooming = false;
        return;
    }
    // A resting palm is not one of the pinching fingers: a pinch needs two that move. Two
    // fingers down hold the drag.
    const PinchGesture::Frame fingers = pinch.Step(m_rest);
    isCameraZooming = fingers.twoDown;
    if (fingers.twoDown) {
        zoomStartedBefore = true;
        firstTouchPosition = m_rest.active()[0].position;
        secondTouchPosition = m_rest.active()[1].position;
    }
    offset = fingers.offset;
    // A positive offset widens the view: with a factor of 0.5, an offset of -40 pixels brings the
    // target down by 20 units.
    if (offset != 0.0f) currentOrthographicSize += offset * factor;
    if (enableWheelZoom) {
        const float wheel = Input::GetAxis("Mouse ScrollWheel");
        // Only the wheel's direction counts; the step comes from zoomInOutValue and the frame
        // time.
        if (wheel > 0.0f) ZoomIn(zoomInOutValue);
        if (wheel < 0.0f) ZoomOut(zoomInOutValue);
    }
}

void CameraZoom::LateUpdate() {
    if (!DrawManager::instance || !targetCamera) return;
    ViewZoom zoom = Shared();
    if (!isRunning) zoom.min = zoom.max = 0.0f;  // disabled: the target stays unzoomed
    zoom.ClampTarget();
    // Storing the clamped value keeps overshoot from piling up: with a lower limit of 150, a
    // target of 140 goes back to 150, so the next move outwards acts at once.
    currentOrthographicSize = zoom.target;
    if (zoom.initial > 0.0f)
        targetCamera->orthographicSize = zoom.Ease(targetCamera->orthographicSize, speed, engine::core::Time::smoothDeltaTime());
}

}  // namespace colorwood
