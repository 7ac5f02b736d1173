#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace engine::core {

class Clock;
class Component;

namespace detail {

// One started routine: the coroutine frames from the outermost (the one StartCoroutine got)
// to the innermost nested routine, and what the innermost waits for.
struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root = nullptr;
    std::vector<Routine::Handle> stack;
    RoutineWait wait;
    // Nonzero while one of its frames is executing; frames are freed only when it drops to 0.
    int running = 0;
    bool finished = false;
    bool stopped = false;
    bool freed = false;

    // Neither finished nor stopped (and so its frames are still there).
    bool IsActive() const { return !freed && !stopped && !finished; }
};

}  // namespace detail

// Runs the routines of the engine's components. Owned by the Engine; components reach it
// through StartCoroutine and friends.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs routine up to its first suspension. Empty handle when it finished at once, the
    // owner is inactive (error logged) or being destroyed.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const Component* owner, RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    // Routines not yet finished or stopped.
    std::size_t ActiveCount() const;

    // Resumes every routine whose wait is over: in the routine phase (endOfFrame false) or
    // the end-of-frame phase.
    void ResumeDue(const Clock& clock, bool endOfFrame);

private:
    void Resume(detail::RoutineTask* task);
    void StopTask(detail::RoutineTask* task);
    void FreeFrames(detail::RoutineTask* task);
    void Compact();

    std::vector<std::unique_ptr<detail::RoutineTask>> m_tasks;
    std::uint64_t m_nextId = 1;
    int m_depth = 0;
};

}  // namespace engine::core
