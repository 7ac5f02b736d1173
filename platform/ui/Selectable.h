#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

class Graphic;

// The tints a control's target graphic takes in each of its states, and how fast it changes.
struct ColorBlock {
    core::Color normalColor = core::Color::White();
    core::Color highlightedColor{0.961f, 0.961f, 0.961f, 1.0f};
    core::Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    core::Color selectedColor{0.961f, 0.961f, 0.961f, 1.0f};
    core::Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    // Multiplies every tint (1..5); brightens a dark graphic past white.
    float colorMultiplier = 1.0f;
    // Seconds a tint change takes; 0 changes at once.
    float fadeDuration = 0.1f;

    static ColorBlock Default() { return {}; }
};

// The base of every control the child can press (Button, Toggle): whether it is interactable,
// and the tint its target graphic shows while normal, under the pointer (highlighted), held
// down (pressed), selected or disabled. A control is interactable when its own flag is set and
// no canvas group above it says otherwise; the disabled tint follows either. The tint is the
// graphic's second (renderer) color, so changing it never rebuilds the mesh.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    // What the control looks like now, in the order the states win: disabled over pressed over
    // highlighted over selected over normal.
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable();
    ~Selectable() override;

    // The control's own flag; the tint follows at once.
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // The own flag, and every enabled canvas group on this object and above it interactable.
    bool IsInteractable() const;
    // Enabled and on an object active in the hierarchy.
    bool IsActive() const { return isActiveAndEnabled(); }

    Transition transition = Transition::ColorTint;
    // Tints for the ColorTint transition; call ApplyState after changing them to see them now.
    ColorBlock colors;

    // The graphic tinted by the transition (on this object or elsewhere). Until one is set, the
    // graphic on this object, found when the control is enabled; set null for no tint.
    Graphic* targetGraphic() const { return m_targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return m_pointerInside; }
    bool isPointerDown() const { return m_pointerDown; }
    bool hasSelection() const { return m_hasSelection; }

    // Shows the current state's tint at once, without a fade.
    void ApplyState() { DoStateTransition(currentSelectionState(), true); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Follows canvas groups above, whose interactable flag can change at any time.
    void Update() override;

    // Re-evaluates the state and moves the tint there (instantly or over fadeDuration).
    void EvaluateAndTransition(bool instant);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    core::Ref<Graphic> m_targetGraphic;
    bool m_targetGraphicChosen = false;
    bool m_interactable = true;
    bool m_groupsAllowInteraction = true;
    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
    SelectionState m_shownState = SelectionState::Normal;
    bool m_stateShown = false;
};

}  // namespace engine::ui
