#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventData.h"

namespace engine::ui {

// The interfaces a component implements to receive pointer and selection events from the event
// system. A component may implement any number of them.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
// Down and up on the same object, without a drag in between.
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
// At the press, on the object that would be dragged (a scroll view stops its inertia here).
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
// On the object under the pointer when a drag ends; eventData.pointerDrag is what was dragged.
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

// Sending an event to objects. Only enabled components on objects active in the hierarchy and
// not below a non-interactable canvas group receive it.
namespace ExecuteEvents {

// True when object holds a live handler of kind H.
template <class H>
bool CanHandle(const core::GameObject* object) {
    if (object == nullptr || !object->activeInHierarchy()) return false;
    for (int i = 0; i < object->componentCount(); ++i) {
        core::Component* c = object->GetComponentAt(i);
        if (c->enabled() && dynamic_cast<H*>(c) != nullptr) {
            return CanvasGroup::IsInteractable(object);
        }
    }
    return false;
}

// The nearest object from object upwards that handles H, or null.
template <class H>
core::GameObject* GetEventHandler(core::GameObject* object) {
    for (core::GameObject* at = object; at != nullptr; at = at->parent()) {
        if (CanHandle<H>(at)) return at;
    }
    return nullptr;
}

// Calls fn(handler) for each handler of kind H on target; true when there was one.
template <class H, class Fn>
bool Execute(core::GameObject* target, Fn&& fn) {
    if (!CanHandle<H>(target)) return false;
    // Collected first: a handler may add or remove components.
    std::vector<core::Ref<core::Component>> handlers;
    for (int i = 0; i < target->componentCount(); ++i) {
        core::Component* c = target->GetComponentAt(i);
        if (c->enabled() && dynamic_cast<H*>(c) != nullptr) handlers.emplace_back(c);
    }
    for (const auto& handler : handlers) {
        core::Component* c = handler.Get();
        if (c != nullptr && c->isActiveAndEnabled() && !c->IsDestroyPending()) fn(*dynamic_cast<H*>(c));
    }
    return true;
}

// Sends to the nearest handler from root upwards; returns the object that took it, or null.
template <class H, class Fn>
core::GameObject* ExecuteHierarchy(core::GameObject* root, Fn&& fn) {
    core::GameObject* target = GetEventHandler<H>(root);
    if (target != nullptr) Execute<H>(target, fn);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace engine::ui
