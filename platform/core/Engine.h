#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Time.h"

namespace engine::core {

class Component;
class DelayedCalls;
class GameObject;
class Object;
class RoutineScheduler;
class SceneSystem;

// Where another module plugs into the frame. Input: before Update (the backend's events,
// the event system). AfterUpdate: after Update, before routines resume (tweens, web request
// polling, so a routine awaiting a request resumes in the frame it finished). Physics: after
// the AfterUpdate hooks, before routines resume (2D contacts, so bodies moved by tweens report
// their contacts before a routine queues the next move). Render: after LateUpdate (cameras and
// canvases draw, the backend presents).
enum class FramePhase { Input, AfterUpdate, Physics, Render };

// Which step of the frame is running (Idle between frames).
enum class LoopPhase {
    Idle,
    Scenes,
    Input,
    Update,
    AfterUpdate,
    Physics,
    Routines,
    LateUpdate,
    Render,
    EndOfFrame,
    Destruction
};

using HookId = std::uint64_t;

// The world: scenes and their objects, the clocks, routines, delayed calls and the pending
// destructions. Exactly one exists at a time (the program makes one, each test its own on the
// stack); the static facades (Time, SceneManager, GameObject::Find, ...) reach it through
// Current(). Main thread only. Destroying the engine destroys every object, running OnDisable
// and OnDestroy, the persistent ones included.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine alive now, or nullptr.
    static Engine* Current();

    // Runs one frame that took realDeltaSeconds (the headless backend passes exactly 1/60):
    // pending scene activation, Input hooks, Update (Start first for newcomers), AfterUpdate
    // hooks, Physics hooks, delayed calls and routine resumption, LateUpdate, Render hooks, end-of-frame
    // routines, destruction. Calling it from inside a frame logs an error and does nothing.
    void Frame(double realDeltaSeconds);

    // Runs fn once per frame in the given phase, in the order hooks were added, until removed
    // (a hook may remove itself or others while running).
    HookId AddFrameHook(FramePhase phase, std::function<void()> fn);
    void RemoveFrameHook(HookId id);

    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    LoopPhase phase() const { return m_phase; }
    RoutineScheduler& routines() { return *m_routines; }
    DelayedCalls& delayedCalls() { return *m_delayedCalls; }
    SceneSystem& scenes() { return *m_scenes; }

    // How many components exist (for checks and benchmarks).
    std::size_t componentCount() const { return m_behaviours.size() - m_freeSlots; }

private:
    friend class Component;
    friend class ConstructionScope;
    friend class GameObject;
    friend class Object;
    friend class SceneGraphCheck;
    friend class SceneSystem;

    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
    };

    static Engine& Require();

    // Enters a component just attached to its object into the frame loop, and runs its Awake
    // and OnEnable now or, inside a ConstructionScope, when the scope ends.
    void Register(Component* component);
    void Unregister(Component* component);
    // Runs Awake, OnEnable or OnDisable as the component's state now calls for.
    void SyncComponent(Component* component);
    // After the object's activity in the hierarchy changed; becameInactive stops routines.
    void SyncSubtree(GameObject* object, bool becameInactive);
    void RequestDestroy(Object* object);
    void RequestDestroyLater(Object* object, float delaySeconds);
    // Destroys these objects and components now, with their callbacks.
    void DestroyNow(const std::vector<Object*>& targets);
    void FlushDestroyed();
    void Bury(std::unique_ptr<Component> component);
    void HoldForConstruction(Component* component);
    void ReleaseHeld();
    void RunHooks(FramePhase phase);
    void CompactBehaviours();

    Clock m_clock;
    LoopPhase m_phase = LoopPhase::Idle;
    std::vector<Component*> m_behaviours;
    std::size_t m_freeSlots = 0;
    std::vector<Ref<Object>> m_pendingDestroy;
    std::vector<std::unique_ptr<Component>> m_graveyard;
    std::vector<std::shared_ptr<Hook>> m_hooks;
    HookId m_nextHookId = 1;
    int m_constructionDepth = 0;
    std::vector<Ref<Component>> m_held;
    bool m_inFrame = false;
    std::unique_ptr<RoutineScheduler> m_routines;
    std::unique_ptr<DelayedCalls> m_delayedCalls;
    std::unique_ptr<SceneSystem> m_scenes;
};

// While one is alive, Awake and OnEnable of the components added are held back; when the last
// one ends they run, in the order the components were added (parents before children). Scene
// builders run inside one, so a builder can fill in a component's fields before its Awake,
// as an authored scene or template would have them.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Engine* m_engine;
};

}  // namespace engine::core
