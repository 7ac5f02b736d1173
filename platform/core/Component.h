#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine::core {

class GameObject;
class Transform;

// A piece of behaviour attached to a game object, which owns it. Subclasses override the
// lifecycle methods they need:
// - Awake: once, when the component first finds itself on an object active in the hierarchy
//   (at once for AddComponent on an active object; at the end of a ConstructionScope for
//   objects a scene builder assembles; else on first activation).
// - OnEnable / OnDisable: each time it becomes / stops being enabled and active in the
//   hierarchy (OnDisable also before destruction, if it was enabled).
// - Start: once, in the Update phase before its first Update.
// - Update / LateUpdate: every frame while enabled and active in the hierarchy.
// - OnDestroy: when it is really destroyed, if Awake ran.
// Once Destroy has been called on it (or on its object) it gets no more Start, Update,
// LateUpdate, routine resumptions or delayed calls; only OnDisable and OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines. A routine runs at once up to its first co_await, then is resumed by the frame
    // loop. It is stopped (its frames destroyed) by StopCoroutine, StopAllCoroutines, the
    // object becoming inactive in the hierarchy, or the component's destruction. Disabling
    // only the component does not stop it. On an inactive object nothing starts: an error is
    // logged and the handle is empty.
    RoutineHandle StartCoroutine(Routine routine);
    // Stops one of this component's routines; a finished, foreign or empty handle is ignored.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed calls by name, on scaled time (they stand still while the time scale is 0).
    // They keep running while the object is inactive or the component disabled, and are
    // cancelled when the component is destroyed: a call never runs after Destroy.
    // Invoke: fn runs once, on the first frame at least `seconds` after now.
    void Invoke(std::string name, float seconds, std::function<void()> fn);
    // fn runs after firstSeconds, then every repeatSeconds (> 0, else an error is logged).
    void InvokeRepeating(std::string name, float firstSeconds, float repeatSeconds,
                         std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneGraphCheck;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false;
    bool m_started = false;
    // False while a ConstructionScope holds back Awake and OnEnable.
    bool m_constructed = true;
    // Slot in the engine's behaviour list, for O(1) removal.
    std::size_t m_slot = 0;
};

}  // namespace engine::core

// GameObject completes the templates above.
#include "platform/core/GameObject.h"
