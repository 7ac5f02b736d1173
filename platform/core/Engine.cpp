/*
 * Runs the frame loop and decides when components wake, update and die. Each component sits in a
 * slot of m_behaviours, and SyncComponent compares its flags with the hierarchy to call Awake,
 * OnEnable or OnDisable. Destroy requests only mark and queue their targets; the deletion waits
 * for the last phase of the frame, so pointers held by the earlier phases stay valid. Slots are
 * emptied at once but closed up only after that, which keeps the index loops steady while
 * callbacks add or remove components.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Component.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/InvariantCheck.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneGraphCheck.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Transform.h"

namespace engine::core {
namespace {

Engine* g_current = nullptr;

// OnDestroy may destroy further objects; a chain longer than this is a loop.
constexpr int kMaxDestroyRounds = 64;

// Depth first, a parent before its children, which is also the order their callbacks run in.
// Callers walk the filled lists rather than the tree, so a callback that reparents objects does
// not upset the walk.
void CollectSubtree(GameObject* object, std::vector<GameObject*>& objects,
                    std::vector<Component*>& components) {
    objects.push_back(object);
    for (int i = 0; i < object->componentCount(); ++i)
        components.push_back(object->GetComponentAt(i));
    for (int i = 0; i < object->childCount(); ++i) {
        CollectSubtree(object->GetChild(i), objects, components);
    }
}

}  // namespace

Engine::Engine()
    : m_routines(std::make_unique<RoutineScheduler>()),
      m_delayedCalls(std::make_unique<DelayedCalls>()) {
    if (g_current != nullptr) {
        Log::Error("Only one Engine may exist at a time");
        std::abort();
    }
    // Set before the SceneSystem is built, so Current() already answers while its constructor
    // runs.
    g_current = this;
    m_scenes = std::make_unique<SceneSystem>(*this);
}

Engine::~Engine() {
    // Makes Frame refuse to run if a callback calls it during the teardown. g_current is cleared
    // last because component destructors still unregister through it.
    m_inFrame = true;
    m_scenes->DestroyEverything();
    FlushDestroyed();
    m_graveyard.clear();
    m_routines.reset();
    m_delayedCalls.reset();
    m_scenes.reset();
    m_hooks.clear();
    g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine& Engine::Require() {
    if (g_current == nullptr) {
        Log::Error("The engine is used before an Engine exists");
        std::abort();
    }
    return *g_current;
}

void Engine::Frame(double realDeltaSeconds) {
    if (m_inFrame) {
        Log::Error("Engine::Frame called while a frame is running");
        return;
    }
    m_inFrame = true;
    m_clock.Advance(realDeltaSeconds);

    m_phase = LoopPhase::Scenes;
    m_scenes->Process();

    m_phase = LoopPhase::Input;
    RunHooks(FramePhase::Input);

    m_phase = LoopPhase::Update;
    // Components added during this phase wait for the next frame: the count is taken first.
    const std::size_t count = m_behaviours.size();
    // Every Start in this pass comes before the first Update below, so an Update can rely on what
    // other components set up in Start. Indices are used because a callback may add components and
    // reallocate the list.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_behaviours[i];
        if (c != nullptr && !c->m_started && c->m_enableCalled && !c->IsDestroyPending()) {
            c->m_started = true;
            c->Start();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_behaviours[i];
        // A component enabled during the Start pass, after its slot was visited, has m_started
        // still false and waits for the next frame.
        if (c != nullptr && c->m_started && c->m_enableCalled && !c->IsDestroyPending()) {
            c->Update();
        }
    }

    m_phase = LoopPhase::AfterUpdate;
    RunHooks(FramePhase::AfterUpdate);

    m_phase = LoopPhase::Physics;
    RunHooks(FramePhase::Physics);

    m_phase = LoopPhase::Routines;
    // Delayed calls run before routines resume, so a routine sees their effects in the same frame.
    // A Destroy issued here is still carried out at the end of this frame.
    m_delayedCalls->RunDue(m_clock.time);
    m_routines->ResumeDue(m_clock, false);

    m_phase = LoopPhase::LateUpdate;
    // The count is taken again, but components added since the Update phase began are passed over:
    // only the Start pass sets m_started.
    const std::size_t lateCount = m_behaviours.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* c = m_behaviours[i];
        if (c != nullptr && c->m_started && c->m_enableCalled && !c->IsDestroyPending()) {
            c->LateUpdate();
        }
    }

    m_phase = LoopPhase::Render;
    RunHooks(FramePhase::Render);

    m_phase = LoopPhase::EndOfFrame;
    m_routines->ResumeDue(m_clock, true);

    m_phase = LoopPhase::Destruction;
    FlushDestroyed();
    CompactBehaviours();
    if constexpr (kHeavyChecks) SceneGraphCheck::Verify(*this);

    m_phase = LoopPhase::Idle;
    m_inFrame = false;
}

HookId Engine::AddFrameHook(FramePhase phase, std::function<void()> fn) {
    const HookId id = m_nextHookId++;
    m_hooks.push_back(std::make_shared<Hook>(Hook{id, phase, std::move(fn)}));
    return id;
}

void Engine::RemoveFrameHook(HookId id) {
    for (auto it = m_hooks.begin(); it != m_hooks.end(); ++it) {
        // The flag reaches a copy of the list that RunHooks may be walking, so a removed hook does
        // not run later in that pass. The shared pointer in that copy also keeps a hook alive
        // while it removes itself.
        if ((*it)->id == id) {
            (*it)->removed = true;
            m_hooks.erase(it);
            return;
        }
    }
}

void Engine::RunHooks(FramePhase phase) {
    // A copy, so hooks may add or remove hooks while they run.
    const std::vector<std::shared_ptr<Hook>> hooks = m_hooks;
    for (const auto& hook : hooks) {
        if (hook->phase == phase && !hook->removed) hook->fn();
    }
}

// The component's m_gameObject must be set before this, since SyncComponent dereferences it.
// Outside a ConstructionScope, Awake and OnEnable may run before this returns.
void Engine::Register(Component* component) {
    component->m_slot = m_behaviours.size();
    m_behaviours.push_back(component);
    if (m_constructionDepth > 0) {
        HoldForConstruction(component);
    } else {
        SyncComponent(component);
    }
}

void Engine::Unregister(Component* component) {
    const std::size_t slot = component->m_slot;
    // The comparison protects other components: m_slot starts at 0, so one that was never
    // registered would otherwise clear the first slot.
    if (slot < m_behaviours.size() && m_behaviours[slot] == component) {
        m_behaviours[slot] = nullptr;
        ++m_freeSlots;
    }
}

// Closes the gaps in place and keeps the order, so components go on updating in the order they
// registered. With A, empty, B, the slot of B changes from 2 to 1 and the size becomes 2. It must
// not run while a loop walks the list by index.
void Engine::CompactBehaviours() {
    if (m_freeSlots == 0) return;
    std::size_t out = 0;
    for (Component* c : m_behaviours) {
        if (c == nullptr) continue;
        c->m_slot = out;
        m_behaviours[out++] = c;
    }
    m_behaviours.resize(out);
    m_freeSlots = 0;
}

void Engine::SyncComponent(Component* c) {
    if (!c->m_constructed) return;
    GameObject* object = c->m_gameObject;
    if (!c->m_awoken && !c->IsDestroyPending() && object->activeInHierarchy()) {
        // Each flag is set before its callback because the callback may come back here through
        // SetEnabled. If Awake disables its own component, the nested call finds m_awoken set and
        // does nothing, and the check below then skips OnEnable.
        c->m_awoken = true;
        c->Awake();
    }
    // Awake may have changed anything; look again.
    const bool shouldBeEnabled = c->m_awoken && c->m_enabled && object->activeInHierarchy();
    if (shouldBeEnabled && !c->m_enableCalled && !c->IsDestroyPending()) {
        c->m_enableCalled = true;
        c->OnEnable();
    } else if (!shouldBeEnabled && c->m_enableCalled) {
        // No destroy-pending test here: a component that had OnEnable gets its OnDisable even when
        // it is about to go.
        c->m_enableCalled = false;
        c->OnDisable();
    }
}

void Engine::SyncSubtree(GameObject* object, bool becameInactive) {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    CollectSubtree(object, objects, components);
    for (Component* c : components) {
        SyncComponent(c);
        // Activity is read again because a callback may have reactivated the object, in which case
        // its routines keep running.
        if (becameInactive && !c->m_gameObject->activeInHierarchy()) m_routines->StopAll(c);
    }
}

void Engine::RequestDestroy(Object* object) {
    if (auto* component = dynamic_cast<Component*>(object)) {
        if (component->m_gameObject != nullptr &&
            component == component->m_gameObject->transform()) {
            Log::Error("Destroy: the Transform of '" + component->name() +
                       "' cannot be removed; destroy the object instead");
            return;
        }
        if (component->m_destroyPending) return;
        component->m_destroyPending = true;
    } else if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        if (gameObject->m_destroyPending) return;
        std::vector<GameObject*> objects;
        std::vector<Component*> components;
        CollectSubtree(gameObject, objects, components);
        // The whole subtree is marked at once, so its components get no more updates this frame. A
        // later request for something inside it returns early.
        for (GameObject* o : objects) o->m_destroyPending = true;
        for (Component* c : components) c->m_destroyPending = true;
    } else {
        return;
    }
    m_pendingDestroy.emplace_back(object);
}

void Engine::RequestDestroyLater(Object* object, float delaySeconds) {
    // The life token guards the raw pointer in the lambda: if the object dies first, RunDue drops
    // the call without touching it. The owner is null because the call belongs to no component.
    m_delayedCalls->Add(nullptr, object->LifeToken(), std::string(), m_clock.time + delaySeconds,
                        0.0, [this, object] { RequestDestroy(object); });
}

void Engine::FlushDestroyed() {
    for (int round = 0; !m_pendingDestroy.empty(); ++round) {
        if (round == kMaxDestroyRounds) {
            Log::Error("Destroy keeps scheduling more destruction; the rest waits a frame");
            break;
        }
        std::vector<Ref<Object>> batch;
        // Swapped out so that requests made by OnDisable or OnDestroy land in an empty list and
        // form the next round.
        batch.swap(m_pendingDestroy);
        std::vector<Object*> targets;
        for (const Ref<Object>& ref : batch) {
            if (Object* target = ref.Get()) targets.push_back(target);
        }
        DestroyNow(targets);
    }
    for (auto& buried : m_graveyard) buried->EndLife();
    m_graveyard.clear();
}

void Engine::DestroyNow(const std::vector<Object*>& targets) {
    // Whole subtrees to delete, and components removed from objects that stay.
    std::vector<GameObject*> roots;
    std::vector<Component*> lone;
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    for (Object* target : targets) {
        if (auto* gameObject = dynamic_cast<GameObject*>(target)) {
            // Keeps only the topmost objects, so nothing is collected or deleted twice. If a child
            // was queued before its parent, the child is listed first and then dropped when the
            // parent arrives.
            const bool covered = std::any_of(roots.begin(), roots.end(), [&](GameObject* root) {
                return gameObject->IsChildOf(root);
            });
            if (covered) continue;
            // A root already listed may sit below this one.
            std::erase_if(roots, [&](GameObject* root) { return root->IsChildOf(gameObject); });
            roots.push_back(gameObject);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            lone.push_back(component);
        }
    }
    for (GameObject* root : roots) CollectSubtree(root, objects, components);
    // A component on an object that goes anyway is deleted with it.
    std::erase_if(lone, [&](Component* c) {
        return std::any_of(roots.begin(), roots.end(),
                           [&](GameObject* root) { return c->m_gameObject->IsChildOf(root); });
    });
    std::vector<Component*> distinct;
    for (Component* c : lone) {
        if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
    }
    lone.swap(distinct);
    components.insert(components.end(), lone.begin(), lone.end());
    // The subtrees were collected afresh, so they may hold objects attached after the request,
    // which are not marked yet.
    for (GameObject* o : objects) o->m_destroyPending = true;
    for (Component* c : components) c->m_destroyPending = true;

    // Each step finishes for the whole batch before the next begins, so OnDisable and OnDestroy
    // can still reach the other objects of the batch. Nothing is deleted until all of these
    // callbacks have run.
    for (Component* c : components) {
        if (c->m_enableCalled) {
            c->m_enableCalled = false;
            c->OnDisable();
        }
    }
    for (Component* c : components) {
        // Done after the OnDisable pass, so a routine started there is stopped as well.
        m_routines->StopAll(c);
        m_delayedCalls->CancelAll(c);
    }
    for (Component* c : components) {
        if (c->m_awoken) c->OnDestroy();
    }
    for (Component* c : components) c->EndLife();
    for (GameObject* o : objects) o->EndLife();

    for (Component* c : lone) c->m_gameObject->RemoveComponent(c);
    for (GameObject* root : roots) {
        std::unique_ptr<GameObject> owned = root->DetachFromOwner();
        owned.reset();
    }
}

// Takes ownership and keeps the component allocated until the end of FlushDestroyed, so pointers
// to it last through the callbacks still to run.
void Engine::Bury(std::unique_ptr<Component> component) {
    m_graveyard.push_back(std::move(component));
}

void Engine::HoldForConstruction(Component* component) {
    component->m_constructed = false;
    m_held.emplace_back(component);
}

void Engine::ReleaseHeld() {
    // Components added while these run are synced at once (the depth is back to 0).
    std::vector<Ref<Component>> held;
    held.swap(m_held);
    for (const Ref<Component>& ref : held) {
        // The Ref is empty for a component that died while it was held, so that one is skipped.
        if (Component* c = ref.Get()) {
            c->m_constructed = true;
            SyncComponent(c);
        }
    }
}

ConstructionScope::ConstructionScope() : m_engine(Engine::Current()) {
    if (m_engine != nullptr) ++m_engine->m_constructionDepth;
}

ConstructionScope::~ConstructionScope() {
    // Only the outermost scope releases: with two nested scopes the depth goes from 2 to 1 and
    // nothing happens, then from 1 to 0 and the held components wake in the order they were added.
    if (m_engine != nullptr && --m_engine->m_constructionDepth == 0) m_engine->ReleaseHeld();
}

}  // namespace engine::core
