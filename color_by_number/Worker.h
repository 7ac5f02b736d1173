#pragma once

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace colorwood::bynumber {

// An error raised inside a worker's job that knows where the job was when it failed; Run
// reports that place after the message, the way a stack trace would.
class WorkerError : public std::runtime_error {
public:
    WorkerError(const std::string& message, std::string trace);
    const std::string& Trace() const { return m_trace; }

private:
    std::string m_trace;
};

// Base of a one-shot background job on its own thread: Begin once, then DoWork until a stop
// is requested, then the stopped flag. The owner polls Stopped() and reads the results only
// after it has seen true, which the lock makes safe. The thread is always joined: by Join,
// and at the latest by the destructor.
class Worker {
public:
    Worker() = default;
    // Requests a stop and joins the thread. A derived class whose DoWork uses its own members
    // must call Stop and then Join in its own destructor, before those members go away.
    virtual ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // One unit of work; runs on the worker thread until Stopping() is true. May throw: the
    // message ends up in `error`.
    virtual void DoWork() = 0;
    // Runs once on the worker thread before the first DoWork.
    virtual void Begin() {}
    // Starts the job on a new dedicated thread whose body is Run; returns at once. A worker
    // starts once only. If no thread can be created, the job ends at once with an error.
    virtual void StartWorker();
    // Marks the job finished under stopLock, then runs OnStopped outside the lock.
    virtual void SetStopped();

    // Asks the job to stop at its next check point. Any thread.
    void Stop();
    // A stop has been requested. Any thread.
    bool Stopping() const;
    // The job's thread has finished its work. Any thread.
    bool Stopped() const;
    // Waits until the worker thread has ended. Does nothing when no thread runs, or when
    // called on the worker thread itself (the owner's Join or the destructor joins it later).
    void Join();

    // Empty unless the job failed: the error's message, "\n" and where it happened. Written on
    // the worker thread; read it only after Stopped() has returned true.
    std::string error;
    // Optional; runs on the worker thread after `stopped` is set. Set it before StartWorker.
    // It must not destroy this worker.
    std::function<void()> OnStopped;

protected:
    // Guards stopping and stopped, and publishes everything the job wrote before it stopped.
    mutable std::mutex stopLock;
    bool stopping = false;
    bool stopped = false;

private:
    void Run();

    std::thread m_thread;
    bool m_started = false;
    // Set under stopLock by Run, so Join can tell when it is called from the job itself.
    std::thread::id m_runThreadId;
};

}  // namespace colorwood::bynumber
