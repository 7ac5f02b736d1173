#pragma once

#include "app_shell/camera/RestingTouches.h"
#include "app_shell/camera/ViewDrag.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/CameraView.h"

namespace engine::render {
class Camera;
}
namespace engine::ui {
class RectTransform;
}

namespace colorwood {

// The coloring book's drag, on the main camera: in the Zoom mode one finger (or the mouse's
// secondary button) drags the picture, and every frame the camera eases towards where the drag
// puts it, kept within limits that grow with the zoom. Unzoomed the camera stays at the centre.
// The shared flags are static like the zoom's; SetupCameraDrag resets them for the page.
class CameraDrag : public engine::core::Component {
public:
    static engine::core::Ref<CameraDrag> instance;

    // Shared state.
    static bool isRunning;        // the drag may act (a press turns it on)
    static bool touchBegan;       // a drag is in progress
    static bool isCameraDraging;  // the finger has moved during the drag

    engine::core::Ref<engine::render::Camera> targetCamera;
    ViewDrag drag;  // the finger and target positions, speed and maxSpeed
    ViewRange xClamp;
    ViewRange yClamp;
    float initialOrthographicSize = 0.0f;
    float difference = 0.0f;
    float BottomSize = 0.0f;
    float TopSize = 0.0f;
    engine::core::Vector2 aspect;  // the vertical range's bottom and top stretch
    bool rightClickBegan = false;
    // True while the pointer is not over the picture: the drag does not start there.
    bool IsPointerOverUIObject = false;

    // area: the drawing area, whose bottom and top margins stretch the vertical limits.
    void SetupCameraDrag(engine::ui::RectTransform* area);
    void PointerOverImage(bool over) { IsPointerOverUIObject = !over; }
    engine::core::Vector2 GetTargetPosition() const { return drag.targetCameraPosition; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BeginAt(engine::core::Vector2 screen, int finger);
    void MoveTo(engine::core::Vector2 screen);
    void Release();
    // The finger's world point in the view as it stood when the drag began, so the picture
    // follows the finger one to one while the camera moves under it.
    engine::core::Vector2 WorldPoint(engine::core::Vector2 screen) const;
    bool OverPicture(engine::core::Vector2 screen) const;

    RestingTouches m_rest;
    engine::render::CameraView m_dragView;
    int m_finger = -1;
    engine::core::Ref<engine::ui::RectTransform> m_area;
};

}  // namespace colorwood
