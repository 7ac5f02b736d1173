#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace engine::core {

// A weak handle to a game object or a component. It reads as empty (false, Get() == nullptr)
// once its target has been destroyed, so "if the canvas exists" is a null test and nothing
// dangles. Copyable and comparable; compares by target, and every empty handle is equal.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_target(target) {
        if (target != nullptr) m_token = static_cast<const Object*>(target)->LifeHandle();
        if (m_token.expired()) m_target = nullptr;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : m_target(other.Get()), m_token(other.m_token) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return m_token.expired() ? nullptr : m_target; }
    bool IsAlive() const { return !m_token.expired(); }
    explicit operator bool() const { return IsAlive(); }
    // Precondition: the handle is alive.
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        m_target = nullptr;
        m_token.reset();
    }

    // The same target seen as a U, or an empty handle when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <class U>
    friend class Ref;

    T* m_target = nullptr;
    std::weak_ptr<Object*> m_token;
};

}  // namespace engine::core
