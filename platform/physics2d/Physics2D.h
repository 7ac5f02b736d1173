#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::core {
class GameObject;
}

namespace engine::physics2d {

class BoxCollider2D;

// The 2D contacts of the world: each step finds which enabled boxes overlap, among the pairs in
// which at least one box sits on an object with a Rigidbody2D, and tells both sides' handlers
// (ICollisionHandler2D) when a contact begins and when it ends. Events are gathered first and
// delivered after the whole pass, from that snapshot, so a handler may destroy or disable
// anything. A contact also ends when one of its colliders is disabled or destroyed. There is no
// solver: nothing is pushed apart. Main thread only.
class Physics2D {
public:
    static Physics2D& Main();

    // Steps this world once per frame of engine, in its physics phase (after the tweens have
    // moved the bodies, before routines resume), and forgets what an earlier engine left.
    // Returns the hook, for Engine::RemoveFrameHook.
    core::HookId Install(core::Engine& engine);

    // Finds the contacts of this moment and delivers their events.
    void Step();

    // How many pairs are in contact after the last step.
    std::size_t ContactCount() const { return m_contacts.size(); }
    // How many colliders took part in the last step.
    std::size_t ColliderCount() const { return m_colliders.size(); }

    // Called by the colliders as they are enabled and disabled.
    void Add(BoxCollider2D* collider);
    void Remove(BoxCollider2D* collider);

    // Forgets every collider and contact, without events.
    void Clear();

private:
    struct Entry {
        core::Ref<BoxCollider2D> collider;
        core::Rect previous;
        bool hasPrevious = false;
        bool body = false;  // on an object with a Rigidbody2D, this step
        core::Rect now;
    };
    struct Pair {
        core::Ref<BoxCollider2D> a, b;
        core::Ref<core::GameObject> objectA, objectB;
        bool Is(const BoxCollider2D* x, const BoxCollider2D* y) const;
    };
    struct Event {
        Pair pair;
        bool enter;
    };

    // Whether a new overlap of a and b counts: not when a one-way box among them was met from
    // anywhere but above.
    static bool ArrivesFromAbove(const Entry& a, const Entry& b);
    static void Deliver(const Event& event);

    std::vector<Entry> m_colliders;
    std::vector<Pair> m_contacts;
    // Overlapping pairs that a one-way box refused; they stay refused until they part.
    std::vector<Pair> m_refused;
};

}  // namespace engine::physics2d
