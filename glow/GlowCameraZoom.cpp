/*
 * Keeps a target half-height for the glow camera and eases the camera to it. Update moves the
 * target from pinches and the wheel, and LateUpdate clamps it before easing, so ZoomIn and ZoomOut
 * need no range check of their own. A smaller half-height is a closer view. GlowCameraDrag reads
 * the sizes and flags kept here to limit, hold back or restart its drag.
 */
#include "glow/GlowCameraZoom.h"

#include "app_shell/camera/ViewZoom.h"
#include "glow/GlowCameraDrag.h"
#include "glow/Painter.h"
#include "platform/core/Transform.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace colorwood::glow {

using engine::core::Ref;
using engine::input::Input;

Ref<GlowCameraZoom> GlowCameraZoom::instance;
float GlowCameraZoom::factor = 0.01f;

void GlowCameraZoom::Awake() { instance = Ref<GlowCameraZoom>(this); }

void GlowCameraZoom::OnDestroy() {
    if (instance.Get() == this) instance = {};
}

void GlowCameraZoom::Start() {
    // ResetZoom returns to this size and the drag's scale divides by it, so it is taken before
    // easing changes the camera. It is 0 without a camera, which is why later code tests it for
    // being above 0.
    currentOrthographicSize = initialOrthographicSize = targetCamera ? targetCamera->orthographicSize : 0.0f;
    ViewZoom range;
    range.Setup(cameraScope.x, cameraScope.y, initialOrthographicSize);
    isRunning = range.enabled();
    m_rest.SetTravel(RestingTouches::RestingTravel(engine::render::Screen::width(), engine::render::Screen::height()));
}

void GlowCameraZoom::ResetZoom() {
    GlowCameraZoom* zoom = instance.Get();
    if (!zoom) return;
    zoom->currentOrthographicSize = zoom->initialOrthographicSize;
    zoom->isCameraZooming = zoom->zoomStartedBefore = false;
    zoom->pinch.Reset();
    // The next picture opens whole, not where this one was left.
    if (zoom->targetCamera && zoom->initialOrthographicSize > 0.0f) {
        // Set outright, as LateUpdate would otherwise ease there over several frames.
        zoom->targetCamera->orthographicSize = zoom->initialOrthographicSize;
        engine::core::Transform* t = zoom->targetCamera->transform();
        t->SetPosition({0.0f, 0.0f, t->position().z});
    }
    if (GlowCameraDrag::instance) GlowCameraDrag::instance->Reset();
}

void GlowCameraZoom::ZoomIn(float value) {
    // With factor 0.01, value 1200 and a frame of 0.02 s the step is 0.24 units.
    if (isRunning) currentOrthographicSize -= factor * value * engine::core::Time::deltaTime();
}

void GlowCameraZoom::ZoomOut(float value) {
    if (isRunning) currentOrthographicSize += factor * value * engine::core::Time::deltaTime();
}

void GlowCameraZoom::OnZoomInPress() { PauseDrag(true); }
void GlowCameraZoom::OnZoomOutPress() { PauseDrag(true); }
void GlowCameraZoom::OnZoomInPressRelease() { PauseDrag(false); }
void GlowCameraZoom::OnZoomOutPressRelease() { PauseDrag(false); }

void GlowCameraZoom::PauseDrag(bool paused) {
    if (GlowCameraDrag::instance) GlowCameraDrag::instance->isRunning = !paused;
}

void GlowCameraZoom::Update() {
    m_rest.Update(RestingTouches::FrameTouches());
    Painter* painter = Painter::instance.Get();
    if (!isRunning || !painter) {
        pinch.twoTouchesOrMoreDetected = isCameraZooming = false;
        return;
    }
    const PinchGesture::Frame fingers = pinch.Step(m_rest);
    isCameraZooming = fingers.twoDown;
    // Stays set after the fingers lift, so the drag knows to start afresh under the finger that
    // remains.
    if (fingers.twoDown) zoomStartedBefore = true;
    // A pinch is the zoom mode: the stroke under the first finger closes and the strip lets go
    // of its color until a tool or a color is picked.
    if (fingers.pinching && !painter->isZomming) {
        painter->isZomming = true;
        painter->DesactivateAllColors();
    }
    offset = fingers.offset;
    // An offset of 50 pixels adds 0.5 units and so zooms out; -50 zooms in by as much.
    if (offset != 0.0f) currentOrthographicSize += offset * factor;
    if (enableWheelZoom) {
        const float wheel = Input::GetAxis("Mouse ScrollWheel");
        // The wheel's sign alone counts; the step uses zoomInOutValue however far it turned.
        if (wheel > 0.0f) ZoomIn(zoomInOutValue);
        if (wheel < 0.0f) ZoomOut(zoomInOutValue);
    }
}

void GlowCameraZoom::LateUpdate() {
    if (!Painter::instance || !targetCamera) return;
    ViewZoom zoom;
    zoom.Setup(isRunning ? cameraScope.x : 0.0f, isRunning ? cameraScope.y : 0.0f, initialOrthographicSize);
    zoom.target = currentOrthographicSize;
    zoom.ClampTarget();
    // Written back so that pinching past a limit does not build up a surplus to undo first.
    currentOrthographicSize = zoom.target;
    if (initialOrthographicSize > 0.0f)
        targetCamera->orthographicSize = zoom.Ease(targetCamera->orthographicSize, speed, engine::core::Time::smoothDeltaTime());
}

}  // namespace colorwood::glow
