/*
 * Turns each co_await in a routine into an entry the scheduler can test later. await_transform
 * builds a WaitAwaiter describing the wait, and on suspension Suspend stores it in the RoutineTask
 * that a routine shares with the routines nested in it. A nested routine is pushed on the task's
 * stack, so the last entry is the one to resume, and FinalAwaiter pops it and passes control back
 * to its caller. The promise's task must be set before the body runs, because Suspend writes
 * through it unchecked.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

namespace engine::core {

bool RoutineHandle::IsRunning() const {
    Engine* engine = Engine::Current();
    return engine != nullptr && id != 0 && engine->routines().IsRunning(*this);
}

namespace detail {

void Suspend(RoutineTask* task, RoutineWait wait) {
    Engine* engine = Engine::Current();
    if (engine != nullptr) {
        // The stamp keeps a wait from ending in the frame it began: suspended in frame 10, even a
        // zero-second wait is due in frame 11 at the earliest.
        wait.frame = engine->clock().frameCount;
        wait.atEndOfFrame = engine->phase() == LoopPhase::EndOfFrame;
    }
    task->wait = std::move(wait);
}

}  // namespace detail

namespace {

double ScaledNow() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->clock().time : 0.0;
}

double RealNow() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->clock().realtimeSinceStartup : 0.0;
}

detail::WaitAwaiter MakeAwaiter(detail::RoutineTask* task, detail::WaitKind kind,
                                bool ready = false) {
    detail::WaitAwaiter awaiter{task, {}, ready};
    awaiter.wait.kind = kind;
    return awaiter;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.Release();
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle caller) {
    detail::RoutineTask* task = caller.promise().task;
    // The child gets the task before it first runs, so its own waits and nested routines land in
    // the same place. When A awaits B, the stack becomes [A, B].
    child.promise().task = task;
    task->stack.push_back(child);
    // Symmetric transfer: the nested routine runs now, up to its first suspension.
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    // The child has reached its final suspension and was taken off the task's stack, so the
    // caller owns its frame now.
    if (child) child.destroy();
    child = nullptr;
}

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    detail::RoutineTask* task = self.promise().task;
    // A stopped routine (for instance after an exception) resumes nobody; its frames stay on
    // the stack for the scheduler to free.
    if (task == nullptr || task->stopped) return coro::noop_coroutine();
    // With stack [A, B], the end of B pops B and resumes A at once, in the same frame. When A
    // ends, the stack is empty and the task is finished; A's frame stays allocated, reachable
    // through the task's root.
    if (!task->stack.empty() && task->stack.back() == self) task->stack.pop_back();
    if (!task->stack.empty()) return task->stack.back();
    task->finished = true;
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrowing the exception being handled gives access to its type and message. It is
        // swallowed here, so a nested caller cannot catch it and resume() returns normally to the
        // scheduler.
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    Log::Error("A routine ended with an exception: " + what);
    // The whole routine stops, nested callers included.
    if (task != nullptr) task->stopped = true;
}

detail::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return MakeAwaiter(task, detail::WaitKind::NextFrame);
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return MakeAwaiter(task, detail::WaitKind::EndOfFrame);
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    detail::WaitAwaiter awaiter = MakeAwaiter(task, detail::WaitKind::Seconds);
    // The deadline is fixed when the co_await is evaluated: at time 4.0, a wait of 1.5 seconds
    // gives 5.5.
    awaiter.wait.until = ScaledNow() + wait.seconds;
    return awaiter;
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    detail::WaitAwaiter awaiter = MakeAwaiter(task, detail::WaitKind::RealSeconds);
    awaiter.wait.until = RealNow() + wait.seconds;
    return awaiter;
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    // An empty predicate counts as met. The test must come before the move below, which takes the
    // predicate away.
    const bool ready = !wait.predicate || wait.predicate();
    detail::WaitAwaiter awaiter = MakeAwaiter(task, detail::WaitKind::Until, ready);
    awaiter.wait.predicate = std::move(wait.predicate);
    return awaiter;
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitWhile wait) {
    const bool ready = !wait.predicate || !wait.predicate();
    detail::WaitAwaiter awaiter = MakeAwaiter(task, detail::WaitKind::While, ready);
    awaiter.wait.predicate = std::move(wait.predicate);
    return awaiter;
}

detail::WaitAwaiter Routine::promise_type::AwaitOperation(
    std::shared_ptr<AsyncOperation> operation) {
    const bool ready = operation == nullptr || operation->IsDone();
    detail::WaitAwaiter awaiter = MakeAwaiter(task, detail::WaitKind::Operation, ready);
    awaiter.wait.operation = std::move(operation);
    return awaiter;
}

}  // namespace engine::core
