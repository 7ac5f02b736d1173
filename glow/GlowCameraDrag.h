#pragma once

#include "app_shell/camera/RestingTouches.h"
#include "app_shell/camera/ViewDrag.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::render {
class Camera;
}

namespace colorwood::glow {

// Glow painting's drag, on the glow camera: in the painter's zoom mode one finger (or the
// mouse's secondary button) drags the view, kept within the zoom's difference either way, so a
// zoomed-out canvas can be moved about too. A touch on a control never drags, and nothing drags
// while two fingers pinch. Every frame it shows the painter the part of the canvas in view.
class GlowCameraDrag : public engine::core::Component {
public:
    static engine::core::Ref<GlowCameraDrag> instance;

    engine::core::Ref<engine::render::Camera> targetCamera;
    ViewDrag drag;
    ViewRange xClamp;
    ViewRange yClamp;
    float difference = 0.0f;
    bool isRunning = false;
    bool rightClickBegan = false;

    engine::core::Vector2 GetTargetPosition() const { return drag.targetCameraPosition; }
    // Forgets the drag (the painter's panel is hidden).
    void Reset();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BeginAt(engine::core::Vector2 screen, int finger);
    void Release();
    // The finger's point in the view's units, in the view as it stood when the drag began.
    engine::core::Vector2 WorldPoint(engine::core::Vector2 screen) const;
    static bool OverControl(engine::core::Vector2 screen);

    RestingTouches m_rest;
    engine::core::Vector2 m_dragCentre;
    float m_dragScale = 1.0f;
    int m_finger = -1;
};

}  // namespace colorwood::glow
