#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

namespace {

// Whether the enabled canvas groups on object and above it let it be used, walking up until a
// group that ignores its parents. The same answer as CanvasGroup::IsInteractable, without the
// per-object list it builds, since every control asks once a frame.
bool GroupsAllowInteraction(const core::GameObject* object) {
    for (const core::GameObject* at = object; at != nullptr; at = at->parent()) {
        bool stop = false;
        for (int i = 1; i < at->componentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(at->GetComponentAt(i));
            if (group == nullptr || !group->enabled()) continue;
            if (!group->interactable) return false;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return true;
    }
    return true;
}

}  // namespace

Selectable::Selectable() = default;

Selectable::~Selectable() = default;

void Selectable::SetInteractable(bool interactable) {
    if (m_interactable == interactable) return;
    m_interactable = interactable;
    if (!interactable) {
        // A control switched off in the middle of a press must not come back pressed.
        m_pointerDown = false;
    }
    if (gameObject() != nullptr && isActiveAndEnabled()) EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return m_interactable && gameObject() != nullptr && GroupsAllowInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    m_targetGraphic = graphic;
    m_targetGraphicChosen = true;
    if (gameObject() != nullptr && isActiveAndEnabled()) EvaluateAndTransition(true);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pointerDown) return SelectionState::Pressed;
    if (m_pointerInside) return SelectionState::Highlighted;
    if (m_hasSelection) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // A pressed control becomes the selected one (it deselects the previous one first).
    if (IsInteractable() && eventData.eventSystem != nullptr) {
        eventData.eventSystem->SetSelectedGameObject(gameObject());
    }
    m_pointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    m_pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    m_hasSelection = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    m_hasSelection = false;
    EvaluateAndTransition(false);
}

void Selectable::OnEnable() {
    // Until one is chosen, the graphic on the control's own object is tinted; looked up here
    // rather than once, so a builder may add the image after the control.
    if (!m_targetGraphicChosen && !m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
    m_groupsAllowInteraction = GroupsAllowInteraction(gameObject());
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    // Pointer state does not survive being switched off: no pointer-up will come for it.
    m_pointerDown = false;
    m_pointerInside = false;
    m_hasSelection = false;
    m_stateShown = false;
    if (transition == Transition::ColorTint) {
        if (Graphic* graphic = m_targetGraphic.Get()) {
            graphic->CrossFadeColor(core::Color::White(), 0.0f, true, true);
        }
    }
}

void Selectable::Update() {
    const bool allowed = GroupsAllowInteraction(gameObject());
    if (allowed == m_groupsAllowInteraction) return;
    m_groupsAllowInteraction = allowed;
    if (!allowed) m_pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
    const SelectionState state = currentSelectionState();
    if (!instant && m_stateShown && state == m_shownState) return;
    m_shownState = state;
    m_stateShown = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    if (!m_targetGraphicChosen && !m_targetGraphic) m_targetGraphic = GetComponent<Graphic>();
    Graphic* graphic = m_targetGraphic.Get();
    if (graphic == nullptr) return;
    core::Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration,
                            true, true);
}

}  // namespace engine::ui
