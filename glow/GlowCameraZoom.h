#pragma once

#include "app_shell/camera/PinchGesture.h"
#include "app_shell/camera/RestingTouches.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Camera;
}

namespace colorwood::glow {

// Glow painting's zoom, on the glow camera: whenever the painter is up, two moving fingers
// pinch the view (which also puts the painter in its zoom mode and lets go of its color) and
// the wheel zooms it; the camera eases to the target every frame. The view's units: the
// unzoomed half-height (the camera's at scene start, 5) is the canvas's half-height.
class GlowCameraZoom : public engine::core::Component {
public:
    static engine::core::Ref<GlowCameraZoom> instance;
    static float factor;  // view units per screen pixel of finger distance

    engine::core::Ref<engine::render::Camera> targetCamera;
    // The range of the half-height: below the unzoomed 5 zooms in, above it zooms out.
    engine::core::Vector2 cameraScope{2.0f, 5.0f};
    float currentOrthographicSize = 0.0f;
    float initialOrthographicSize = 0.0f;
    bool isRunning = false;
    bool isCameraZooming = false;
    bool zoomStartedBefore = false;
    float speed = 5.0f;
    bool enableWheelZoom = true;
    float zoomInOutValue = 1200.0f;
    PinchGesture pinch;
    float offset = 0.0f;

    // Back to the unzoomed view (the painter's panel is hidden).
    static void ResetZoom();
    void ZoomIn(float value);
    void ZoomOut(float value);
    // For zoom buttons: a press pauses the drag (its isRunning off) and the release resumes it.
    void OnZoomInPress();
    void OnZoomOutPress();
    void OnZoomInPressRelease();
    void OnZoomOutPressRelease();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void PauseDrag(bool paused);
    RestingTouches m_rest;
};

}  // namespace colorwood::glow
