/*
 * Moves a picture with the pointer and hands the drop to ManagerGame2. A press stores the picture
 * in SelectedDrag and lets the pointer through to the shadows, which set SelectedDrop; the release
 * restores the hits and calls Check. The outcome comes back as ResetPosition after a miss or
 * ValidItem after a match, and isComplete then blocks further presses until a reset.
 */
#include "minigames/shadow/DragGame2.h"

#include "minigames/shadow/ManagerGame2.h"
#include "minigames/shadow/ShadowMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace colorwood {

using engine::core::Ref;
using engine::core::Vector2;
using engine::tween::TweenManager;
using engine::ui::RectTransform;

namespace {

float RestingScale() { return ManagerGame2::instance ? ManagerGame2::instance->StarScale : 0.9f; }

}  // namespace

void DragGame2::Start() {
    if (auto* rect = gameObject()->GetComponent<RectTransform>()) starPosition = rect->anchoredPosition();
    isComplete = false;
}

void DragGame2::SetTakesHits(bool takes) {
    if (auto* image = gameObject()->GetComponent<engine::ui::Image>()) image->raycastTarget = takes;
}

void DragGame2::OnPointerDown(engine::ui::PointerEventData&) {
    if (isComplete || !ManagerGame2::instance) return;
    ManagerGame2::instance->PlayClick();
    TweenManager::Main().KillByTarget(transform());
    // With StarScale at 0.9 the press shrinks the picture to 0.8.
    shadow_motion::ScaleTo(transform(), RestingScale() - 0.1f, 0.2f);
    ManagerGame2::instance->SelectedDrag = Ref<DragGame2>(this);
    // The shadow under the finger must see the pointer while this picture follows it.
    SetTakesHits(false);
}

void DragGame2::OnDrag(engine::ui::PointerEventData& eventData) {
    if (isComplete) return;
    auto* parent = transform()->parent() ? transform()->parent()->gameObject()->GetComponent<RectTransform>()
                                         : nullptr;
    engine::core::Vector3 world;
    if (parent && engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                      parent, eventData.position, eventData.pressEventCamera(), world)) {
        // The picture's own position goes to the pointer, with no grab offset kept; if the point
        // can't be projected onto the parent's rectangle, the picture stays put.
        transform()->SetPosition(world);
    }
}

void DragGame2::OnPointerUp(engine::ui::PointerEventData&) {
    // Comes before the tests, so the picture takes presses again even when no drop is judged.
    SetTakesHits(true);
    if (!isComplete && ManagerGame2::instance) ManagerGame2::instance->Check();
}

void DragGame2::ResetPosition() {
    isComplete = false;
    auto* rect = gameObject()->GetComponent<RectTransform>();
    // The press shrink may still run: it must not leave the picture small after the reset.
    TweenManager::Main().KillByTarget(transform());
    // Scale tweens hang on the transform and the move home on rect, so each target needs its own
    // kill.
    TweenManager::Main().KillByTarget(rect);
    const float s = RestingScale();
    transform()->SetLocalScale({s, s, 1.0f});
    if (!rect) return;
    const Vector2 home = starPosition;
    TweenManager::Main()
        .To([rect] { return rect->anchoredPosition(); },
            [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, home, kMoveSeconds)
        .SetTarget(rect)
        .SetGuard(Ref<engine::core::GameObject>(gameObject()));
}

// Places the picture without a tween, since Valider hides it right after this call.
void DragGame2::ValidItem() {
    isComplete = true;
    auto* rect = gameObject()->GetComponent<RectTransform>();
    TweenManager::Main().KillByTarget(transform());
    TweenManager::Main().KillByTarget(rect);
    if (rect) rect->SetAnchoredPosition(starPosition);
    const float s = RestingScale();
    transform()->SetLocalScale({s, s, 1.0f});
}

}  // namespace colorwood
