#pragma once

#include "platform/core/Math.h"

namespace engine::core {
class GameObject;
}

namespace engine::ui {

class Graphic;

// What the canvas walk knows at one object: its world matrix and what the canvas groups and
// masks above it say.
struct CanvasWalkState {
    core::Matrix4x4 world;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    core::Rect clip;  // world units; meaningful when clipped
};

// Receives the graphics of a canvas in drawing order.
class CanvasVisitor {
public:
    virtual ~CanvasVisitor() = default;
    // graphic is enabled and on an active object; hidden is true for the graphic of a mask
    // whose showMaskGraphic is off (not drawn, still hit by pointer rays).
    virtual void VisitGraphic(Graphic& graphic, const CanvasWalkState& state, bool hidden) = 0;
};

// Walks the active hierarchy below root (root included, whose parent world matrix is
// parentWorld): runs the layout components that need it and hands each graphic to visitor
// (none: layout only). Parents come before children, siblings in order.
void WalkCanvasHierarchy(core::GameObject& root, const core::Matrix4x4& parentWorld,
                         CanvasVisitor* visitor, bool forceLayout);

// The world box around the rectangle of object's RectTransform under world; false without one.
bool WorldBoxOf(const core::GameObject& object, const core::Matrix4x4& world, core::Rect& box);

}  // namespace engine::ui
