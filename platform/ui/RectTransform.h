#pragma once

#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace engine::core {
class GameObject;
}

namespace engine::ui {

// The placement of a user-interface object: a rectangle inside its parent's rectangle.
//
// The anchors (anchorMin, anchorMax, 0..1 of the parent's rectangle) mark a reference area in
// the parent; sizeDelta is how much larger than that area this rectangle is (canvas units), and
// anchoredPosition is where the pivot sits relative to the point of the reference area that the
// pivot (0..1 of this rectangle) names. offsetMin / offsetMax are the distances of the lower-left
// and upper-right corners from the matching anchor corners, another view of the same numbers.
// A parent without a RectTransform counts as a zero-sized rectangle at its origin.
//
// The rectangle and the local position are kept up to date eagerly: every change recomputes this
// object and, when its rectangle changed, its children, so reading any of them is O(1). A
// RectTransform replaces a plain Transform keeping its local position as the anchored position.
class RectTransform : public core::Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    // A new active object with a RectTransform, a child of parent (or a root when null).
    static RectTransform* Create(std::string name, core::GameObject* parent = nullptr);

    core::Vector2 anchorMin() const { return m_anchorMin; }
    void SetAnchorMin(core::Vector2 value);
    core::Vector2 anchorMax() const { return m_anchorMax; }
    void SetAnchorMax(core::Vector2 value);
    // Both anchors at once (one recomputation).
    void SetAnchors(core::Vector2 min, core::Vector2 max);
    core::Vector2 anchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(core::Vector2 value);
    core::Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(core::Vector3 value);
    core::Vector2 sizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(core::Vector2 value);
    // 0..1 of this rectangle; (0.5, 0.5) is the centre. Keeps the anchored position, so the
    // rectangle moves around the pivot point.
    core::Vector2 pivot() const { return m_pivot; }
    void SetPivot(core::Vector2 value);
    core::Vector2 offsetMin() const;
    void SetOffsetMin(core::Vector2 value);
    core::Vector2 offsetMax() const;
    void SetOffsetMax(core::Vector2 value);

    // The rectangle in local coordinates: (0, 0) is the pivot.
    core::Rect rect() const { return m_rect; }

    // Local position: setting it moves the anchored position (z is kept as given).
    void SetLocalPosition(core::Vector3 position) override;

    // Corners bottom-left, top-left, top-right, bottom-right, in local or world coordinates.
    std::array<core::Vector3, 4> GetLocalCorners() const;
    std::array<core::Vector3, 4> GetWorldCorners() const;
    // The smallest screen rectangle (pixels, bottom-left origin) around the world corners, seen
    // through the canvas this object is on (its camera for camera and world-space canvases).
    core::Rect GetScreenRect() const;

    // Sets the size along one axis keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors this rectangle to one edge of the parent, inset canvas units from it, size wide.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The parent's RectTransform, or null.
    RectTransform* parentRectTransform() const;

    // Recomputes this rectangle and every one below it, whether or not anything changed.
    void ForceUpdateRectTransforms();

protected:
    void Awake() override;
    void OnParentChanged() override;
    void CopyPlacementFrom(const core::Transform& other) override;

private:
    // Where the pivot's anchor reference point lies in the parent's local coordinates.
    core::Vector2 AnchorReference() const;
    // Recomputes rect and local position from the current values; when the rectangle changed (or
    // always, with force) tells this object's UI components and recomputes the children.
    void Recalculate(bool force = false);
    // Recomputes rect and local position only; true when the rectangle changed.
    bool RecalculateSelf();

    core::Vector2 m_anchorMin{0.5f, 0.5f};
    core::Vector2 m_anchorMax{0.5f, 0.5f};
    core::Vector2 m_anchoredPosition{};
    core::Vector2 m_sizeDelta{100.0f, 100.0f};
    core::Vector2 m_pivot{0.5f, 0.5f};
    core::Rect m_rect{-50.0f, -50.0f, 100.0f, 100.0f};
};

}  // namespace engine::ui
