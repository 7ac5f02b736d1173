#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class RawImage;
class RectTransform;
}  // namespace engine::ui

namespace colorwood {

// One fruit half of a row: the child presses it, drags it over the rows and drops it on
// another half, and the two swap places. It carries the whole fruit picture and shows its own
// side of it (place). While dragged it sits on top of everything and takes no pointer hits,
// so the half underneath receives the drop.
class DraggableItem : public engine::core::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler,
                      public engine::ui::IDropHandler {
public:
    enum class Place { Right = 0, Left = 1 };

    int StartSiblingIndex = 0;
    engine::core::Ref<engine::core::GameObject> parentAfterDrag;
    int ID = -1;
    bool isDroping = false;
    Place place = Place::Left;
    bool isDraging = false;
    bool forceEndDrag = false;
    // Where a dragged half is lifted to (the main canvas), set by the scene.
    engine::core::Ref<engine::ui::RectTransform> dragLayer;
    engine::core::Ref<engine::ui::RawImage> image;

    engine::ui::RawImage* Image() const { return image.Get(); }
    // Shows picture (the whole fruit) with this half's side visible.
    void SetPicture(std::shared_ptr<engine::render::Texture2D> picture);

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData&) override {}
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData&) override {}
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    // This half is under the pointer as eventData.pointerDrag is released over it.
    void OnDrop(engine::ui::PointerEventData& eventData) override;
    // Time is up: a half being dragged goes back to its slot and ignores further motion.
    void HandleGlobalEndDrag();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceAt(engine::core::Vector2 screenPoint);
    // Puts the half back into parentAfterDrag at StartSiblingIndex and lays that out again.
    void ReturnToSlot();
    static void SetLayoutOn(engine::core::GameObject* container, bool on);
};

}  // namespace colorwood
