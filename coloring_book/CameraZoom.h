#pragma once

#include "app_shell/camera/PinchGesture.h"
#include "app_shell/camera/RestingTouches.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Camera;
}

namespace colorwood {

// The coloring book's zoom, on the main camera: two fingers pinch and the wheel turns the view
// half-height (canvas units) while the canvas is in its Zoom mode, and the camera eases to it
// every frame. The shared state is static, as the camera drag reads it; SetupCamera sets it
// for the page being opened and the scene's end clears it, so nothing of a previous page
// remains. `instance` is empty once the scene is gone.
class CameraZoom : public engine::core::Component {
public:
    static engine::core::Ref<CameraZoom> instance;

    // Shared state.
    static engine::core::Vector2 cameraScope;  // allowed half-heights (min, max)
    static float currentOrthographicSize;      // the target half-height
    static float initialOrthographicSize;      // the unzoomed half-height
    static bool isRunning;                     // the zoom may act (false for an empty range)
    static bool isCameraZooming;               // two or more active fingers this frame
    static bool zoomStartedBefore;             // a pinch since the last single-finger touch

    engine::core::Ref<engine::render::Camera> targetCamera;
    float speed = 5.0f;
    // View units per screen pixel of finger distance; the scene sets it so that spreading the
    // fingers by one canvas unit zooms in by one.
    float factor = 0.01f;
    bool enableWheelZoom = true;
    // The wheel's rate: view units per second of a turning wheel, times factor.
    float zoomInOutValue = 1800.0f;

    PinchGesture pinch;
    engine::core::Vector2 firstTouchPosition;
    engine::core::Vector2 secondTouchPosition;
    float offset = 0.0f;

    // min, max: the range of the half-height, canvas units (150, main canvas height / 2). A
    // range that is empty or inverted leaves the zoom off (logged).
    void SetupCamera(float min, float max);
    // Back to the unzoomed half-height.
    static void ResetZoom();
    // value: the rate; lowers (ZoomIn) or raises (ZoomOut) the target by factor × value × the
    // frame time, and switches the canvas to the Zoom mode.
    void ZoomIn(float value);
    void ZoomOut(float value);
    // For zoom buttons: a press pauses the drag (its isRunning off) and the release resumes it.
    void OnZoomInPress();
    void OnZoomOutPress();
    void OnZoomInPressRelease();
    void OnZoomOutPressRelease();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    RestingTouches m_rest;
};

}  // namespace colorwood
