#pragma once

#include "platform/ui/UIBehaviour.h"

namespace engine::core {
class GameObject;
}

namespace engine::ui {

// Settings for a whole panel: alpha multiplies the opacity of every graphic below it, and nested
// groups multiply (unless ignoreParentGroups); interactable false stops pointer events to the
// objects below it; blocksRaycasts false makes its graphics invisible to pointer ray tests, so
// touches pass through to what lies behind.
class CanvasGroup : public UIBehaviour {
public:
    CanvasGroup() : UIBehaviour(kCanvasGroup) {}

    float alpha() const { return m_alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the enabled groups' alpha on object and above it.
    static float InheritedAlpha(const core::GameObject* object);
    // False when an enabled group on object or above it is not interactable.
    static bool IsInteractable(const core::GameObject* object);
    // False when an enabled group on object or above it does not block raycasts.
    static bool BlocksRaycasts(const core::GameObject* object);

private:
    float m_alpha = 1.0f;
};

}  // namespace engine::ui
