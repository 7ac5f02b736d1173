/*
 * Keeps a list of timed children and callbacks and turns the sequence's own playback position into
 * calls on them. The building calls are checked first and then stretch m_duration to cover what
 * was added. When playback starts, OnPassBegin sorts the items and clears their fired flags; Apply
 * then walks the list forwards or backwards, depending on how the new local time compares with
 * m_local. Children and callbacks can end the sequence from inside these walks, so IsAlive is
 * checked after each step.
 */
#include "platform/tween/SequenceTween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace engine::tween {

namespace {

// Negative, infinite and NaN times all become 0, so they can never reach the sort or m_duration.
double Finite(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

}  // namespace

SequenceTween::SequenceTween() : Tween(0.0) { SetEase(Ease::Linear, kDefaultOvershoot, 0.0f); }

// Children are shared and may outlive the sequence, so their pointer back to it has to be cleared.
SequenceTween::~SequenceTween() {
    for (Item& item : m_items) {
        if (item.tween) item.tween->AttachTo(nullptr);
    }
}

bool SequenceTween::CanBuild(const char* what) const {
    if (!IsAlive() || HasStarted()) {
        core::Log::Error(std::string("Tween: cannot ") + what +
                         " a sequence that has started or ended");
        return false;
    }
    return true;
}

bool SequenceTween::Accept(const std::shared_ptr<Tween>& child) {
    if (!CanBuild("add to")) return false;
    const char* problem = nullptr;
    if (!child || !child->IsAlive()) {
        problem = "it has ended";
    } else if (child.get() == this) {
        problem = "a sequence cannot contain itself";
    } else if (child->HasStarted()) {
        problem = "it has already started";
    } else if (child->IsInSequence()) {
        problem = "it is already in a sequence";
    }
    if (problem != nullptr) {
        core::Log::Error(std::string("Tween: a tween was not added to a sequence: ") + problem);
        return false;
    }
    if (child->IsEndless()) {
        core::Log::Error("Tween: an endlessly looping tween plays its loop once in a sequence");
        // This has to come before Place attaches the child, since SetLoops refuses a tween that
        // has a parent.
        child->SetLoops(1, child->LoopStyle());
    }
    return true;
}

void SequenceTween::Place(double at, const std::shared_ptr<Tween>& child) {
    child->AttachTo(this);
    m_items.push_back(Item{.at = at, .tween = child, .callback = {}, .fired = false});
    m_lastStart = at;
    // Appending a 2 s tween and joining a 3 s one starts both at 0 and makes the duration 3, so
    // the next Append starts at 3. Intervals and callbacks leave m_lastStart alone, so a later
    // Join still lines up with the last placed tween.
    m_duration = std::max(m_duration, at + child->Span());
    m_sorted = false;
}

bool SequenceTween::Append(const std::shared_ptr<Tween>& child) {
    if (!Accept(child)) return false;
    Place(m_duration, child);
    return true;
}

bool SequenceTween::Join(const std::shared_ptr<Tween>& child) {
    if (!Accept(child)) return false;
    Place(m_lastStart, child);
    return true;
}

bool SequenceTween::Insert(double atSeconds, const std::shared_ptr<Tween>& child) {
    if (!Accept(child)) return false;
    Place(Finite(atSeconds), child);
    return true;
}

void SequenceTween::AppendInterval(double seconds) {
    if (!CanBuild("extend")) return;
    m_duration += Finite(seconds);
}

void SequenceTween::AppendCallback(std::function<void()> callback) {
    InsertCallback(m_duration, std::move(callback));
}

void SequenceTween::InsertCallback(double atSeconds, std::function<void()> callback) {
    if (!CanBuild("add a callback to")) return;
    const double at = Finite(atSeconds);
    m_items.push_back(
        Item{.at = at, .tween = nullptr, .callback = std::move(callback), .fired = false});
    m_duration = std::max(m_duration, at);
    m_sorted = false;
}

void SequenceTween::OnPassBegin(std::int64_t pass) {
    // The sort is stable, so items at the same time keep the order in which they were added.
    if (!m_sorted) {
        // Building is over once the sequence starts, so the order is fixed from here on.
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const Item& a, const Item& b) { return a.at < b.at; });
        m_sorted = true;
    }
    for (Item& item : m_items) item.fired = false;
    if (pass > 0 && LoopStyle() == LoopType::Restart) {
        // A restarting loop: every child goes back to its start value, last ones first, so
        // that a value several children share ends up where the first child found it.
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            if (!it->tween) continue;
            it->tween->Rewind();
            if (!IsAlive()) return;
        }
        m_local = 0.0;
    }
}

void SequenceTween::Apply(float fraction, double loopSeconds) {
    const double local =
        IsLinear() ? loopSeconds : static_cast<double>(Eased(fraction)) * m_duration;
    // Going forwards, earlier children reach their end before later ones start and read their
    // start values. A child not yet reached gets a negative time, which GoTo ignores until it has
    // started.
    if (local >= m_local) {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            Item& item = m_items[i];
            if (item.tween) {
                item.tween->GoTo(local - item.at);
            } else if (!item.fired && item.at <= local) {
                item.fired = true;
                Fire(item.callback);
            }
            if (!IsAlive()) return;
        }
    } else {
        // Going backwards, the last items move first so that the earlier child has the final word
        // on a shared value. With A at 0..1 s and B at 1..2 s, a step from 1.8 to 0.5 puts B back
        // at its start and then lets A write its value at 0.5.
        for (std::size_t i = m_items.size(); i-- > 0;) {
            Item& item = m_items[i];
            if (item.tween && IsRewinding()) {
                item.tween->Rewind();
            } else if (item.tween) {
                item.tween->GoTo(local - item.at);
            } else if (!item.fired && item.at >= local && !IsRewinding()) {
                // The flag limits a callback to one call per pass in either direction; a rewind
                // runs none.
                item.fired = true;
                Fire(item.callback);
            }
            if (!IsAlive()) return;
        }
    }
    m_local = local;
}

// Clearing the flags and the local time lets the callbacks fire again when the sequence is
// replayed.
void SequenceTween::OnRewound() {
    for (Item& item : m_items) item.fired = false;
    m_local = 0.0;
}

void SequenceTween::OnDeath() {
    for (Item& item : m_items) {
        if (item.tween) item.tween->Kill(false);
    }
}

int SequenceTween::KillChildrenByTarget(const void* target, bool complete) {
    int hits = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // The copied pointer keeps the child alive while its kill or completion callbacks run.
        const std::shared_ptr<Tween> child = m_items[i].tween;
        if (!child || !child->IsAlive()) continue;
        if (child->Target() == target) {
            // A nested sequence that matches counts as one hit; its own children are not searched.
            child->Kill(complete);
            ++hits;
        } else if (auto* nested = dynamic_cast<SequenceTween*>(child.get())) {
            hits += nested->KillChildrenByTarget(target, complete);
        }
    }
    return hits;
}

bool SequenceTween::ContainsTarget(const void* target) const {
    for (const Item& item : m_items) {
        if (!item.tween || !item.tween->IsAlive()) continue;
        if (item.tween->Target() == target) return true;
        if (auto* nested = dynamic_cast<const SequenceTween*>(item.tween.get())) {
            if (nested->ContainsTarget(target)) return true;
        }
    }
    return false;
}

}  // namespace engine::tween
