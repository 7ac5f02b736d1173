#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Coroutine.h"

namespace engine::core {

// Names one started routine, for StopCoroutine. Empty (false) when nothing was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    bool operator==(const RoutineHandle&) const = default;
};

// What a routine can co_await. Every suspension lasts at least until the routine phase of the
// next frame, except WaitForEndOfFrame (the end of this frame) and a nested routine (which
// resumes its caller the moment it ends).
struct NextFrame {};
struct WaitForEndOfFrame {};
// Scaled seconds: stands still while the time scale is 0.
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
// Real seconds, whatever the time scale.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};
// Checked once per frame in the routine phase; true at the co_await goes straight on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
// Waits while the predicate holds; false at the co_await goes straight on.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
// Awaiting a std::shared_ptr to an AsyncOperation (a scene load, a web request) resumes once
// it reports IsDone; a null or finished operation goes straight on.

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, While, Operation };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    // For Seconds (scaled time) and RealSeconds (real time): the moment to resume.
    double until = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    // Stamped at suspension: the frame, and whether it was the end-of-frame phase.
    std::int64_t frame = 0;
    bool atEndOfFrame = false;
};

struct RoutineTask;

// Records what the task's innermost routine now waits for.
void Suspend(RoutineTask* task, RoutineWait wait);

struct WaitAwaiter {
    RoutineTask* task;
    RoutineWait wait;
    bool ready = false;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(coro::coroutine_handle<>) { Suspend(task, std::move(wait)); }
    void await_resume() const noexcept {}
};

}  // namespace detail

// The return type of a routine: a C++ coroutine that the frame loop drives. A routine does
// nothing until it is handed to Component::StartCoroutine (or co_awaited by another
// routine); a Routine that is dropped unstarted frees its frame.
//
//     Routine Blink(GameObject* target) {
//         for (int i = 0; i < 3; ++i) {
//             target->SetActive(false);
//             co_await WaitForSeconds(0.2);
//             target->SetActive(true);
//             co_await NextFrame();
//         }
//     }
class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        coro::coroutine_handle<> await_suspend(Handle caller);
        void await_resume();
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        detail::WaitAwaiter await_transform(NextFrame);
        detail::WaitAwaiter await_transform(WaitForEndOfFrame);
        detail::WaitAwaiter await_transform(WaitForSeconds wait);
        detail::WaitAwaiter await_transform(WaitForSecondsRealtime wait);
        detail::WaitAwaiter await_transform(WaitUntil wait);
        detail::WaitAwaiter await_transform(WaitWhile wait);
        detail::WaitAwaiter AwaitOperation(std::shared_ptr<AsyncOperation> operation);
        template <class T>
        requires std::derived_from<T, AsyncOperation> detail::WaitAwaiter await_transform(
            std::shared_ptr<T> operation) {
            return AwaitOperation(std::move(operation));
        }
        NestedAwaiter await_transform(Routine&& child) { return {child.Release()}; }
        NestedAwaiter await_transform(Routine& child) { return {child.Release()}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(other.Release()) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // True while this object still holds an unstarted routine.
    explicit operator bool() const { return static_cast<bool>(m_handle); }

    // Hands the coroutine frame over to the caller, who must destroy it.
    Handle Release() noexcept {
        Handle handle = m_handle;
        m_handle = nullptr;
        return handle;
    }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle = nullptr;
};

}  // namespace engine::core
