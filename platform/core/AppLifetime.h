#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine::core {

// The first-instance-wins rule of the app-lifetime objects (the catalog, the sound manager,
// the wallet, the loading overlay). Call it from Awake with the class's static instance
// handle:
//
//     void Awake() override {
//         if (!ClaimAppLifetimeInstance(this, instance)) return;
//         ...first-time set-up...
//     }
//
// When a live instance already exists, self destroys its own game object (at the end of the
// frame) and false is returned; the first instance keeps its state. Otherwise self becomes
// the instance, the root of its hierarchy moves to the persistent scene, and true is
// returned.
template <class T>
bool ClaimAppLifetimeInstance(T* self, Ref<T>& instance) {
    if (instance && instance.Get() != self) {
        Object::Destroy(self->gameObject());
        return false;
    }
    instance = Ref<T>(self);
    GameObject::DontDestroyOnLoad(self->gameObject()->root());
    return true;
}

}  // namespace engine::core
