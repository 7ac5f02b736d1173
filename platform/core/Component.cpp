/*
 * Gives behaviours their link to the engine. Enabling, routines and delayed calls are forwarded to
 * the current Engine, while the transform and the name come from the owning game object. Without
 * an engine the starting calls have no effect and the queries answer false, so a component can
 * outlive the engine or be used before it. The engine may call back into the component before a
 * forwarded call returns.
 */
#include "platform/core/Component.h"

#include <algorithm>

#include "platform/core/DelayedCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Transform.h"

namespace engine::core {

// The Object base gets an empty name because name() answers from the game object once there is
// one.
Component::Component() : Object(std::string()) {}

Component::~Component() {
    if (Engine* engine = Engine::Current()) engine->Unregister(this);
}

Transform* Component::transform() const {
    return m_gameObject != nullptr ? m_gameObject->transform() : nullptr;
}

const std::string& Component::name() const {
    return m_gameObject != nullptr ? m_gameObject->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (m_gameObject != nullptr) m_gameObject->SetName(std::move(name));
}

// The flag is written first because SyncComponent reads it; OnEnable or OnDisable can therefore
// run before this returns. While a ConstructionScope holds the component, only the flag changes
// and the release picks it up.
void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (Engine* engine = Engine::Current()) engine->SyncComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject != nullptr && m_gameObject->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return {};
    return engine->routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Engine* engine = Engine::Current()) engine->routines().Stop(this, handle);
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::Current()) engine->routines().StopAll(this);
}

void Component::Invoke(std::string name, float seconds, std::function<void()> fn) {
    Engine* engine = Engine::Current();
    if (engine == nullptr || IsDestroyPending()) return;
    // A negative delay counts as 0: at time 10, a delay of -2 is due at 10, not 8. The repeat of
    // 0.0 marks a call that runs once.
    engine->delayedCalls().Add(this, LifeToken(), std::move(name),
                               engine->clock().time + std::max(0.0f, seconds), 0.0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float firstSeconds, float repeatSeconds,
                                std::function<void()> fn) {
    Engine* engine = Engine::Current();
    if (engine == nullptr || IsDestroyPending()) return;
    // Written as a negated comparison so that NaN is refused too. An interval of 0 must not get
    // through, since DelayedCalls would take it for a single call.
    if (!(repeatSeconds > 0.0f)) {
        Log::Error("InvokeRepeating '" + name + "' needs a repeat interval above 0 seconds");
        return;
    }
    engine->delayedCalls().Add(this, LifeToken(), std::move(name),
                               engine->clock().time + std::max(0.0f, firstSeconds), repeatSeconds,
                               std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    if (Engine* engine = Engine::Current()) engine->delayedCalls().Cancel(this, name);
}

void Component::CancelInvoke() {
    if (Engine* engine = Engine::Current()) engine->delayedCalls().CancelAll(this);
}

bool Component::IsInvoking(std::string_view name) const {
    Engine* engine = Engine::Current();
    return engine != nullptr && engine->delayedCalls().Has(this, name);
}

bool Component::IsInvoking() const {
    Engine* engine = Engine::Current();
    return engine != nullptr && engine->delayedCalls().HasAny(this);
}

}  // namespace engine::core
