#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/DrawList.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::render {
class Camera;
}

namespace engine::ui {

class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,  // screen pixels, drawn over everything into the screen's frame
    ScreenSpaceCamera,   // fills the view of worldCamera, planeDistance in front of it
    WorldSpace,          // an ordinary object in the world, seen by every camera
};

// The root of a user-interface hierarchy: everything below it with a Graphic is drawn, in
// hierarchy order (parents before children, siblings in order, so later ones cover earlier
// ones), clipped by masks and faded by canvas groups. A root canvas sizes its own RectTransform:
// to the screen (overlay) or the camera's view (camera mode), divided by the scale factor that a
// CanvasScaler on the same object computes. Root canvases are drawn by render::Camera::RenderAll
// as renderers; among overlay canvases the higher sortingOrder is drawn later (on top). A canvas
// below another canvas is part of that canvas's hierarchy and draws nothing by itself.
class Canvas : public UIBehaviour, public render::Renderer {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a camera-mode canvas (without one it draws as an overlay), and the camera
    // that events on a world-space canvas are seen through (Camera::main() when empty).
    core::Ref<render::Camera> worldCamera;
    float planeDistance = 100.0f;  // world units in front of worldCamera
    int sortingOrder = 0;

    // Canvas units per screen pixel are 1 / scaleFactor. A CanvasScaler on the object sets it.
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);

    bool isRootCanvas() const;
    // The topmost canvas above (or this one).
    Canvas* rootCanvas();
    const Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // The camera screen points on this canvas are seen through: null for an overlay.
    render::Camera* eventCamera() const;
    // True when this root canvas draws straight into the screen's frame.
    bool IsScreenOverlay() const override;

    // Sizes and places a root canvas's rectangle for the current screen or camera and scale.
    void UpdateRootPlacement();

    // Brings every root canvas's size and its dirty layouts up to date now.
    static void ForceUpdateCanvases();
    // Live canvases in creation order.
    static const std::vector<Canvas*>& allCanvases();
    // Increases with each canvas made: later canvases are drawn later among equals.
    std::uint64_t creationIndex() const { return m_creationIndex; }

    void CollectDrawItems(const render::RenderContext& context, render::DrawList& list) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float m_scaleFactor = 1.0f;
    std::uint64_t m_creationIndex;
};

}  // namespace engine::ui
