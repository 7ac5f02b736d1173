/*
 * Keeps started routines as tasks and resumes them when their recorded wait is over. Start runs a
 * routine to its first suspension, and ResumeDue then tests the waits in each phase it is called
 * for. Ending or stopping a routine frees its coroutine frames but leaves the task in m_tasks,
 * marked freed, because loops and calls further up may still hold its index or pointer. Compact
 * removes such entries, and runs only when the outermost ResumeDue is done and m_depth is back to
 * 0.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine::core {
namespace {

bool IsDue(detail::RoutineWait& wait, const Clock& clock, bool endOfFrame) {
    using detail::WaitKind;
    if (wait.kind == WaitKind::EndOfFrame) {
        if (!endOfFrame) return false;
        // A routine suspended during the end-of-frame phase of frame 10 waits for that phase of
        // frame 11; one suspended earlier in frame 10 is due at the end of frame 10.
        return wait.atEndOfFrame ? clock.frameCount > wait.frame : clock.frameCount >= wait.frame;
    }
    if (endOfFrame || clock.frameCount <= wait.frame) return false;
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            // The tolerance makes a wait due when the clock falls short of the deadline by no more
            // than kDueTimeEpsilon, instead of costing another frame.
            return clock.time + kDueTimeEpsilon >= wait.until;
        case WaitKind::RealSeconds:
            return clock.realtimeSinceStartup + kDueTimeEpsilon >= wait.until;
        case WaitKind::Until:
            return !wait.predicate || wait.predicate();
        case WaitKind::While:
            return !wait.predicate || !wait.predicate();
        case WaitKind::Operation:
            return !wait.operation || wait.operation->IsDone();
        case WaitKind::EndOfFrame:
            break;
    }
    return false;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    ++m_depth;
    // The size is read again on each pass, because destroying a frame runs the destructors of its
    // locals, which can call back into the scheduler.
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        m_tasks[i]->stopped = true;
        FreeFrames(m_tasks[i].get());
    }
    m_tasks.clear();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine || owner == nullptr) return {};
    if (owner->IsDestroyPending()) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Error("StartCoroutine: the object '" + owner->name() +
                   "' is inactive, so the routine was not started");
        return {};
    }
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = m_nextId++;
    task->owner = owner;
    task->root = routine.Release();
    task->root.promise().task = task.get();
    task->stack.push_back(task->root);
    detail::RoutineTask* raw = task.get();
    m_tasks.push_back(std::move(task));
    const RoutineHandle handle{raw->id};
    Resume(raw);
    // Resume never compacts, so raw is still valid even if the routine has already ended.
    return raw->freed ? RoutineHandle{} : handle;
}

void RoutineScheduler::Resume(detail::RoutineTask* task) {
    if (!task->IsActive() || task->stack.empty()) return;
    ++m_depth;
    ++task->running;
    // Clearing must come before the resume, since the routine records its next wait while it runs.
    task->wait = {};
    // Copy the handle: the stack changes while the frame runs.
    Routine::Handle innermost = task->stack.back();
    innermost.resume();
    --task->running;
    if (task->running == 0 && (task->finished || task->stopped)) FreeFrames(task);
    --m_depth;
}

void RoutineScheduler::StopTask(detail::RoutineTask* task) {
    if (task->freed) return;
    task->stopped = true;
    // A routine that stops itself is only marked here; destroying a frame that is executing is
    // undefined behavior, so Resume frees it once control returns.
    if (task->running == 0) FreeFrames(task);
}

void RoutineScheduler::FreeFrames(detail::RoutineTask* task) {
    if (task->freed) return;
    // Marked first, so a destructor run below that stops this task again finds nothing to do.
    task->freed = true;
    task->wait = {};
    // Innermost first: a nested routine's frame goes before the caller that awaits it.
    std::vector<Routine::Handle> frames;
    frames.swap(task->stack);
    // A routine that ran to its end has popped itself off the stack, so its frame is reached
    // through root.
    if (frames.empty() && task->root) frames.push_back(task->root);
    task->root = nullptr;
    ++m_depth;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
    --m_depth;
}

void RoutineScheduler::Stop(const Component* owner, RoutineHandle handle) {
    if (!handle) return;
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        detail::RoutineTask* task = m_tasks[i].get();
        if (task->id == handle.id) {
            if (task->owner == owner) StopTask(task);
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (std::size_t i = 0; i < m_tasks.size(); ++i) {
        detail::RoutineTask* task = m_tasks[i].get();
        if (task->owner == owner && !task->freed) StopTask(task);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& task : m_tasks) {
        if (task->id == handle.id) return task->IsActive();
    }
    return false;
}

std::size_t RoutineScheduler::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& t) { return t->IsActive(); }));
}

void RoutineScheduler::ResumeDue(const Clock& clock, bool endOfFrame) {
    ++m_depth;
    // Routines started while this runs have already run up to their first suspension.
    const std::size_t count = m_tasks.size();
    // Indexes below count stay valid: tasks are only appended, and the raised m_depth holds off
    // Compact.
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineTask* task = m_tasks[i].get();
        if (!task->IsActive() || task->running > 0) continue;
        // The owner is read through a plain pointer, so a component's routines must be stopped
        // before it is deleted.
        if (task->owner->IsDestroyPending()) continue;
        if (IsDue(task->wait, clock, endOfFrame)) Resume(task);
    }
    --m_depth;
    if (m_depth == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(m_tasks, [](const std::unique_ptr<detail::RoutineTask>& task) {
        return task->freed && task->running == 0;
    });
}

}  // namespace engine::core
