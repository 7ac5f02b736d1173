/*
 * Turns the boxes of the enabled colliders into begin and end events, once per step. A step drops
 * dead entries, reads each box, ends old contacts that parted, and then tests pairs for new
 * overlaps. One-way boxes compare the boxes of the step before, so those are overwritten only
 * after the pair pass. Delivery comes last, when the contact lists are already up to date.
 */
#include "platform/physics2d/Physics2D.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine::physics2d {
namespace {

// How far (world units) a box may already reach into a one-way box, in the step before they
// meet, and still count as arriving from above: the float noise of a tween ending on the top.
constexpr float kFromAboveTolerance = 1e-3f;

// The comparisons are strict, so boxes that only share an edge do not overlap: with a ending at x
// = 1 and b starting at x = 1, 1 < 1 is false.
bool Overlap(const core::Rect& a, const core::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

bool Alive(const core::Ref<BoxCollider2D>& collider) {
    return collider && collider->isActiveAndEnabled();
}

}  // namespace

Physics2D& Physics2D::Main() {
    static Physics2D world;
    return world;
}

// Clear empties the collider list, so a box added before this call takes part only if it is added
// again.
core::HookId Physics2D::Install(core::Engine& engine) {
    Clear();
    return engine.AddFrameHook(core::FramePhase::Physics, [] { Main().Step(); });
}

void Physics2D::Clear() {
    m_colliders.clear();
    m_contacts.clear();
    m_refused.clear();
}

void Physics2D::Add(BoxCollider2D* collider) {
    // Adding a known collider changes nothing, which keeps its previous box and so its direction
    // of arrival.
    const bool known = std::any_of(m_colliders.begin(), m_colliders.end(),
                                   [&](const Entry& e) { return e.collider.Get() == collider; });
    if (!known) m_colliders.push_back({core::Ref<BoxCollider2D>(collider), {}, false, false, {}});
}

// The previous box goes with the entry, so a collider that is added again counts as new.
void Physics2D::Remove(BoxCollider2D* collider) {
    // Its contacts end in the next step, which finds it no longer enabled.
    std::erase_if(m_colliders, [&](const Entry& e) { return e.collider.Get() == collider; });
}

bool Physics2D::Pair::Is(const BoxCollider2D* x, const BoxCollider2D* y) const {
    return (a.Get() == x && b.Get() == y) || (a.Get() == y && b.Get() == x);
}

// Each box is asked about the other, since either may be the one-way one. With a platform whose
// top was at 2, a mover whose bottom was at 1.9995 passes (the limit is 1.999) and one at 1.9 is
// refused.
bool Physics2D::ArrivesFromAbove(const Entry& a, const Entry& b) {
    auto fromAbove = [](const Entry& platform, const Entry& mover) {
        if (!platform.collider->oneWay) return true;
        // A box in its first step has no earlier position, so its direction is unknown and the
        // one-way box refuses it.
        if (!platform.hasPrevious || !mover.hasPrevious) return false;
        return mover.previous.y >= platform.previous.yMax() - kFromAboveTolerance;
    };
    return fromAbove(a, b) && fromAbove(b, a);
}

void Physics2D::Step() {
    // This must come first: the loops below use each entry's collider without testing it.
    std::erase_if(m_colliders, [](const Entry& e) { return !Alive(e.collider); });
    for (Entry& e : m_colliders) {
        e.now = e.collider->bounds();
        const auto* body = e.collider->gameObject()->GetComponent<Rigidbody2D>();
        e.body = body != nullptr && body->isActiveAndEnabled();
    }

    std::vector<Event> events;
    // Contacts whose boxes parted, or whose collider went: they end.
    std::vector<Pair> kept;
    // Boxes are read from the colliders here, not from the entries, because a pair may name a
    // collider that has already left m_colliders.
    for (const Pair& pair : m_contacts) {
        bool still = Alive(pair.a) && Alive(pair.b) && Overlap(pair.a->bounds(), pair.b->bounds());
        if (still) {
            kept.push_back(pair);
        } else {
            events.push_back({pair, false});
        }
    }
    m_contacts = std::move(kept);
    // Forgetting a parted pair lets it be judged afresh: a body that rose through a platform can
    // then land on it.
    std::erase_if(m_refused, [](const Pair& pair) {
        return !Alive(pair.a) || !Alive(pair.b) || !Overlap(pair.a->bounds(), pair.b->bounds());
    });

    // New overlaps begin contacts, unless a one-way box refuses them.
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        // Starting j at i + 1 visits each pair once: 4 colliders give 6 pairs.
        for (std::size_t j = i + 1; j < m_colliders.size(); ++j) {
            const Entry& a = m_colliders[i];
            const Entry& b = m_colliders[j];
            if (!a.body && !b.body) continue;
            if (a.collider->gameObject() == b.collider->gameObject()) continue;
            if (!Overlap(a.now, b.now)) continue;
            const BoxCollider2D* ca = a.collider.Get();
            const BoxCollider2D* cb = b.collider.Get();
            auto same = [&](const Pair& p) { return p.Is(ca, cb); };
            if (std::any_of(m_contacts.begin(), m_contacts.end(), same)) continue;
            if (std::any_of(m_refused.begin(), m_refused.end(), same)) continue;
            // The objects are kept beside the colliders so that the end of the contact can still
            // reach them when a collider is gone.
            Pair pair{a.collider, b.collider,
                      core::Ref<core::GameObject>(a.collider->gameObject()),
                      core::Ref<core::GameObject>(b.collider->gameObject())};
            if (!ArrivesFromAbove(a, b)) {
                m_refused.push_back(std::move(pair));
                continue;
            }
            m_contacts.push_back(pair);
            events.push_back({std::move(pair), true});
        }
    }
    // Only now may the previous boxes change, as ArrivesFromAbove needed the old ones.
    for (Entry& e : m_colliders) {
        e.previous = e.now;
        e.hasPrevious = true;
    }

    // Ends are delivered before beginnings, in the order gathered.
    for (const Event& event : events) Deliver(event);
}

// Side B is checked after side A's handlers have run, so an object they deactivated hears nothing.
void Physics2D::Deliver(const Event& event) {
    auto tell = [&](const core::Ref<core::GameObject>& object, const core::Ref<BoxCollider2D>& own,
                    const core::Ref<BoxCollider2D>& other, const core::Ref<core::GameObject>& otherObject) {
        if (!object || !object->activeInHierarchy()) return;
        // The handlers are collected before the first call, so one that adds or removes components
        // does not disturb the loop.
        std::vector<core::Ref<core::Component>> handlers;
        for (core::Component* c : object->GetComponents<core::Component>())
            if (dynamic_cast<ICollisionHandler2D*>(c)) handlers.emplace_back(c);
        const Collision2D collision{own, other, otherObject};
        for (const auto& handler : handlers) {
            // An earlier handler may have disabled or destroyed this one.
            if (!handler || !handler->isActiveAndEnabled() || handler->IsDestroyPending()) continue;
            auto* target = dynamic_cast<ICollisionHandler2D*>(handler.Get());
            if (event.enter) {
                target->OnCollisionEnter2D(collision);
            } else {
                target->OnCollisionExit2D(collision);
            }
        }
    };
    const Pair& p = event.pair;
    tell(p.objectA, p.a, p.b, p.objectB);
    tell(p.objectB, p.b, p.a, p.objectA);
}

}  // namespace engine::physics2d
