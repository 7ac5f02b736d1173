/*
 * Carries one fruit half through press, drag and release. A press records the slot in
 * parentAfterDrag and StartSiblingIndex and lifts the half to dragLayer; a release either finds
 * that OnDrop has swapped the two halves or puts the half back through ReturnToSlot. The flags
 * settle which: isDraging marks a live drag, isDroping a finished swap and forceEndDrag a drag
 * ended from outside. After a swap the rows involved are compared through FruitInfo.
 */
#include "minigames/connect_fruit/DraggableItem.h"

#include "minigames/connect_fruit/ConnectFruitSound.h"
#include "minigames/connect_fruit/FruitInfo.h"
#include "minigames/connect_fruit/GlobalEvents.h"
#include "minigames/connect_fruit/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using Sounds = ConnectFruitSound::Sounds;

void DraggableItem::SetPicture(std::shared_ptr<engine::render::Texture2D> picture) {
    if (!image) return;
    image->SetTexture(std::move(picture));
    // The side is chosen from place at this moment, so place must be set before the picture.
    image->SetUVRect(place == Place::Left ? engine::core::Rect{0.0f, 0.0f, 0.5f, 1.0f}
                                          : engine::core::Rect{0.5f, 0.0f, 0.5f, 1.0f});
}

void DraggableItem::Start() {
    StartSiblingIndex = gameObject()->GetSiblingIndex();
    const engine::core::Transform* parent = transform()->parent();
    parentAfterDrag = parent ? Ref<GameObject>(parent->gameObject()) : nullptr;
}

void DraggableItem::OnEnable() {
    GlobalEvents::AddEndDragHandler(this, [this] { HandleGlobalEndDrag(); });
}

void DraggableItem::OnDisable() { GlobalEvents::RemoveEndDragHandler(this); }

void DraggableItem::SetLayoutOn(GameObject* container, bool on) {
    if (container == nullptr) return;
    if (auto* layout = container->GetComponent<engine::ui::HorizontalLayoutGroup>()) {
        layout->SetEnabled(on);
        if (on) layout->SetLayoutDirty();
    }
}

void DraggableItem::PlaceAt(engine::core::Vector2 screenPoint) {
    engine::core::Vector3 world{screenPoint.x, screenPoint.y, 0.0f};
    if (dragLayer) {
        engine::core::Vector3 onPlane;
        if (engine::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(
                dragLayer.Get(), screenPoint, nullptr, onPlane)) {
            world = onPlane;
        }
    }
    world.z = 0.0f;
    transform()->SetPosition(world);
}

void DraggableItem::OnPointerDown(engine::ui::PointerEventData& eventData) {
    // A half that already belongs to a whole row, or a level that is not being played, does
    // not move.
    if (isDraging || !LevelManager::instance || !LevelManager::instance->IsPlaying()) return;
    ConnectFruitSound::Play(Sounds::Select);
    const engine::core::Transform* container = transform()->parent();
    if (container == nullptr) return;
    parentAfterDrag = Ref<GameObject>(container->gameObject());
    // Switched off before the half leaves, so the layout does not move the remaining half into the
    // gap.
    SetLayoutOn(parentAfterDrag.Get(), false);
    // Read before the reparenting below, which changes the index.
    StartSiblingIndex = gameObject()->GetSiblingIndex();
    if (dragLayer) {
        // The half keeps its size on the top layer, centred on the finger.
        auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
        const engine::core::Vector2 size =
            rect ? engine::core::Vector2{rect->rect().width, rect->rect().height}
                 : engine::core::Vector2{};
        transform()->SetParent(dragLayer.Get(), true);
        gameObject()->SetAsLastSibling();
        if (rect) {
            // With both anchors on one point, sizeDelta is the real size; with stretched anchors
            // it would be added to the parent's size.
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect->SetSizeDelta(size);
        }
    }
    // Clears the mark of an earlier swap, which would make OnPointerUp skip the return.
    isDroping = false;
    if (image) image->raycastTarget = false;
    isDraging = true;
    forceEndDrag = false;
    PlaceAt(eventData.position);
}

void DraggableItem::OnDrag(engine::ui::PointerEventData& eventData) {
    if (!isDraging || forceEndDrag) return;
    PlaceAt(eventData.position);
}

void DraggableItem::OnPointerUp(engine::ui::PointerEventData&) {
    if (image) image->raycastTarget = true;
    const bool wasDragging = isDraging;
    isDraging = false;
    // After a swap the half is already placed, and after a forced end it is already back, so only
    // a drag still running returns here.
    if (isDroping || !wasDragging) return;
    ConnectFruitSound::Play(Sounds::Drop);
    Log::Info("OnEndDrag");
    ReturnToSlot();
}

void DraggableItem::ReturnToSlot() {
    GameObject* container = parentAfterDrag.Get();
    if (container == nullptr) return;
    transform()->SetParent(container->transform(), false);
    gameObject()->SetSiblingIndex(StartSiblingIndex);
    SetLayoutOn(container, true);
}

void DraggableItem::HandleGlobalEndDrag() {
    if (!isDraging) return;
    // Cleared so that the later OnPointerUp does nothing; forceEndDrag stays set until the next
    // press, and OnDrop refuses the half meanwhile.
    isDraging = false;
    forceEndDrag = true;
    if (image) image->raycastTarget = true;
    Log::Info("Force EndDrag");
    ReturnToSlot();
}

void DraggableItem::OnDrop(engine::ui::PointerEventData& eventData) {
    GameObject* draggedObject = eventData.pointerDrag.Get();
    DraggableItem* dragged = draggedObject ? draggedObject->GetComponent<DraggableItem>() : nullptr;
    if (dragged == nullptr || dragged == this) return;
    // A drag that time's up ended, or a level no longer in play, swaps nothing.
    if (dragged->forceEndDrag || !LevelManager::instance || !LevelManager::instance->IsPlaying())
        return;
    const engine::core::Transform* own = transform()->parent();
    GameObject* draggedHome = dragged->parentAfterDrag.Get();
    if (own == nullptr || draggedHome == nullptr) return;
    GameObject* targetHome = own->gameObject();
    parentAfterDrag = Ref<GameObject>(targetHome);
    dragged->isDroping = true;

    const int targetIndex = gameObject()->GetSiblingIndex();
    // The dragged half may now sit on the drag layer, so its slot index comes from the press.
    const int draggedIndex = dragged->StartSiblingIndex;
    transform()->SetParent(draggedHome->transform(), false);
    dragged->transform()->SetParent(targetHome->transform(), false);
    if (draggedHome == targetHome) {
        // The target must be set last. Drag A from [A, B] onto B: lifting A leaves B at 0, so both
        // indices are 0; A goes to 0, then B to 0, giving [B, A]. The other order would restore
        // [A, B].
        dragged->gameObject()->SetSiblingIndex(targetIndex);
        gameObject()->SetSiblingIndex(draggedIndex);
    } else {
        gameObject()->SetSiblingIndex(draggedIndex);
        dragged->gameObject()->SetSiblingIndex(targetIndex);
    }
    // Read back, since setting one half can shift the other: in the case above A ends at 1, not 0.
    StartSiblingIndex = gameObject()->GetSiblingIndex();
    dragged->StartSiblingIndex = dragged->gameObject()->GetSiblingIndex();
    parentAfterDrag = Ref<GameObject>(draggedHome);
    dragged->parentAfterDrag = Ref<GameObject>(targetHome);
    if (dragged->image) dragged->image->raycastTarget = true;
    SetLayoutOn(draggedHome, true);
    SetLayoutOn(targetHome, true);

    // The halves have changed places, so draggedRow is the row the dragged half landed in. Only
    // that row can pay a coin and play ValidDrop for this drop.
    FruitInfo* draggedRow = FruitInfo::RowOf(dragged->gameObject());
    FruitInfo* targetRow = FruitInfo::RowOf(gameObject());
    if (draggedRow != nullptr && targetRow != nullptr) {
        // Held as a Ref and tested again because the first comparison can reach
        // LevelManager::CheckLevel, after which the row may be gone.
        const Ref<FruitInfo> second(targetRow);
        draggedRow->CompareImage(true);
        if (second) second->CompareImage(false);
    }
}

}  // namespace colorwood
