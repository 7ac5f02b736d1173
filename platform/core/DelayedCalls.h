#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

class Component;

// The engine's delayed calls (Component::Invoke and friends, and Destroy with a delay), due
// on scaled time. Owned by the Engine and run once per frame in the routine phase, in order of
// due time, then of registration.
class DelayedCalls {
public:
    // owner may be null (engine-owned calls); guard expiring cancels the call. repeatSeconds
    // <= 0 means once.
    void Add(Component* owner, std::weak_ptr<void> guard, std::string name, double dueTime,
             double repeatSeconds, std::function<void()> fn);
    void Cancel(const Component* owner, std::string_view name);
    void CancelAll(const Component* owner);
    bool Has(const Component* owner, std::string_view name) const;
    bool HasAny(const Component* owner) const;
    // Runs every call due at scaled time now; calls added meanwhile wait for the next frame.
    void RunDue(double now);
    std::size_t PendingCount() const;

private:
    struct Call {
        std::uint64_t id;
        Component* owner;
        std::weak_ptr<void> guard;
        std::string name;
        double due;
        double repeat;
        std::function<void()> fn;
        bool done = false;
    };

    std::vector<std::unique_ptr<Call>> m_calls;
    std::uint64_t m_nextId = 1;
    int m_running = 0;
};

}  // namespace engine::core
