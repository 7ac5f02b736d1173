/*
 * Keeps the delayed calls in one list and runs those that are due in a settled order. Cancelling
 * only sets a call's done flag, and RunDue erases flagged calls once no run is in progress. This
 * lets a running call add, cancel or query others, and it is why the queries skip done entries.
 */
#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace engine::core {

void DelayedCalls::Add(Component* owner, std::weak_ptr<void> guard, std::string name,
                       double dueTime, double repeatSeconds, std::function<void()> fn) {
    // Calling an empty std::function throws, so one is never stored.
    if (!fn) return;
    // Each call has its own allocation, so growth of the list during RunDue does not move the call
    // being run.
    m_calls.push_back(std::make_unique<Call>(Call{.id = m_nextId++,
                                                  .owner = owner,
                                                  .guard = std::move(guard),
                                                  .name = std::move(name),
                                                  .due = dueTime,
                                                  .repeat = repeatSeconds,
                                                  .fn = std::move(fn)}));
}

void DelayedCalls::Cancel(const Component* owner, std::string_view name) {
    for (auto& call : m_calls) {
        if (call->owner == owner && call->name == name) call->done = true;
    }
}

void DelayedCalls::CancelAll(const Component* owner) {
    for (auto& call : m_calls) {
        if (call->owner == owner) call->done = true;
    }
}

bool DelayedCalls::Has(const Component* owner, std::string_view name) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const auto& call) {
        return !call->done && call->owner == owner && call->name == name;
    });
}

bool DelayedCalls::HasAny(const Component* owner) const {
    return std::any_of(m_calls.begin(), m_calls.end(),
                       [&](const auto& call) { return !call->done && call->owner == owner; });
}

std::size_t DelayedCalls::PendingCount() const {
    return static_cast<std::size_t>(std::count_if(m_calls.begin(), m_calls.end(),
                                                  [](const auto& call) { return !call->done; }));
}

void DelayedCalls::RunDue(double now) {
    std::vector<Call*> due;
    for (auto& call : m_calls) {
        if (!call->done && call->due <= now + kDueTimeEpsilon) due.push_back(call.get());
    }
    // Ids rise with registration, so they settle equal due times; std::sort alone keeps no order
    // among equals.
    std::sort(due.begin(), due.end(), [](const Call* a, const Call* b) {
        return a->due != b->due ? a->due < b->due : a->id < b->id;
    });
    ++m_running;
    for (Call* call : due) {
        // An earlier call in this batch may have cancelled this one after the list was gathered.
        if (call->done) continue;
        // Checking guard first matters: once it has expired, owner may dangle and must not be
        // dereferenced.
        if (call->guard.expired() || (call->owner != nullptr && call->owner->IsDestroyPending())) {
            call->done = true;
            continue;
        }
        // Rescheduled before the call, so the call itself sees IsInvoking as the caller left it.
        if (call->repeat > 0.0) {
            // Counted from the old due time, not from now, so late frames cause no drift. Due at
            // 1.0 with a repeat of 0.5, a first frame at 2.2 runs it once and sets 1.5; the next
            // frame runs it again, catching up one run per frame.
            call->due += call->repeat;
        } else {
            call->done = true;
        }
        // Calls are only marked done while running, never erased, so call stays valid.
        call->fn();
    }
    --m_running;
    // Only the outermost run erases, as a nested one would free calls the outer list still points
    // to.
    if (m_running == 0) {
        std::erase_if(m_calls, [](const std::unique_ptr<Call>& call) { return call->done; });
    }
}

}  // namespace engine::core
