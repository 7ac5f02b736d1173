/*
 * Runs a job once on its own thread: StartWorker launches Run, which calls Begin, repeats DoWork
 * until a stop is requested, records any exception in error and calls SetStopped. Results are
 * written before the flag is set under stopLock, so an owner that sees it set sees them complete.
 */
#include "color_by_number/Worker.h"

#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace colorwood::bynumber {

using engine::core::Log;

WorkerError::WorkerError(const std::string& message, std::string trace)
    : std::runtime_error(message), m_trace(std::move(trace)) {}

Worker::~Worker() {
    Stop();
    Join();
}

void Worker::StartWorker() {
    if (m_started) {
        Log::Error("Worker already started; a worker runs once only");
        return;
    }
    m_started = true;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        // Without a thread the job can never finish, so end it now as a failure the owner sees.
        error =
            std::string("Could not start the worker thread: ") + e.what() + "\n" + "in StartWorker";
        // Here OnStopped runs on the calling thread, before StartWorker returns.
        SetStopped();
    }
}

void Worker::Run() {
    {
        std::lock_guard lock(stopLock);
        m_runThreadId = std::this_thread::get_id();
    }
    try {
        Begin();
        while (!Stopping()) DoWork();
    } catch (const WorkerError& e) {
        // WorkerError is caught ahead of its base std::exception, or its trace would be lost.
        error = std::string(e.what()) + "\n" + e.Trace();
    } catch (const std::exception& e) {
        error = std::string(e.what()) + "\n" + "in Run";
    } catch (...) {
        error = "Unknown error\nin Run";
    }
    // Reached after success and failure alike; otherwise the owner would poll forever.
    SetStopped();
}

void Worker::SetStopped() {
    {
        std::lock_guard lock(stopLock);
        stopped = true;
    }
    if (OnStopped) {
        // An escaping exception here would end the whole program from the worker thread.
        try {
            OnStopped();
        } catch (const std::exception& e) {
            Log::Error(std::string("Worker OnStopped failed: ") + e.what());
        } catch (...) {
            Log::Error("Worker OnStopped failed");
        }
    }
}

void Worker::Stop() {
    std::lock_guard lock(stopLock);
    stopping = true;
}

bool Worker::Stopping() const {
    std::lock_guard lock(stopLock);
    return stopping;
}

bool Worker::Stopped() const {
    std::lock_guard lock(stopLock);
    return stopped;
}

void Worker::Join() {
    {
        // Released before joining, because the job needs this lock in Stopping and SetStopped and
        // would otherwise deadlock.
        std::lock_guard lock(stopLock);
        if (m_runThreadId == std::this_thread::get_id()) return;
    }
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace colorwood::bynumber
