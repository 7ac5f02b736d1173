/*
 * Drives a worker through its life with two jobs, one that counts units and stops itself and one
 * that runs until told to stop. StartWorker leads to one Begin on a new thread, then to DoWork
 * again and again until a stop is requested, then to Stopped and OnStopped. An exception that
 * escapes the job ends it the same way and leaves its text in error. Tests set OnStopped before
 * the start and join before they read plain fields, so the two threads do not race on them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "color_by_number/Worker.h"
#include "platform/core/Log.h"

using colorwood::bynumber::Worker;
using colorwood::bynumber::WorkerError;
using engine::core::Log;
using engine::core::LogCapture;

namespace {

// A job that does `units` units of work, then stops itself; it can be told to throw.
class CountingWorker : public Worker {
public:
    enum class Throw { Never, InBegin, InDoWork, PlainInDoWork, NonStandard };

    explicit CountingWorker(int units, Throw when = Throw::Never) : m_units(units), m_when(when) {}
    // Stop and Join belong in the derived destructor: the thread calls this class's overrides and
    // uses its members, which are gone by the time the base destructor runs.
    ~CountingWorker() override {
        Stop();
        Join();
    }

    void Begin() override {
        ++begins;
        if (m_when == Throw::InBegin) throw WorkerError("begin failed", "in Begin");
    }
    void DoWork() override {
        // Counting comes before the throws, so a unit that fails is counted too; that is why the
        // failure cases expect 2 and 1 units.
        ++units;
        if (m_when == Throw::InDoWork && units == 2) throw WorkerError("unit failed", "in unit 2");
        if (m_when == Throw::PlainInDoWork) throw std::runtime_error("plain failure");
        if (m_when == Throw::NonStandard) throw 42;
        if (units >= m_units) Stop();
    }

    std::atomic<int> begins{0};
    std::atomic<int> units{0};

private:
    int m_units;
    Throw m_when;
};

// A job that runs until it is told to stop.
class EndlessWorker : public Worker {
public:
    ~EndlessWorker() override {
        Stop();
        Join();
    }
    void DoWork() override {
        ++units;
        std::this_thread::yield();
    }
    // Atomic because tests poll it while the worker thread is still counting.
    std::atomic<long> units{0};
};

TEST(Worker, RunsBeginOnceThenDoWorkUntilStopped) {
    CountingWorker worker(3);
    worker.StartWorker();
    worker.Join();
    EXPECT_TRUE(worker.Stopped());
    EXPECT_TRUE(worker.Stopping());
    EXPECT_EQ(worker.begins.load(), 1);
    EXPECT_EQ(worker.units.load(), 3);
    EXPECT_TRUE(worker.error.empty());
}

TEST(Worker, OnStoppedRunsOnceOnTheWorkerThreadAfterStoppedIsSet) {
    CountingWorker worker(1);
    std::atomic<int> calls{0};
    // Written on the worker thread without a lock; Join makes the writes visible to the checks
    // below.
    std::thread::id callbackThread;
    bool stoppedSeen = false;
    worker.OnStopped = [&] {
        ++calls;
        callbackThread = std::this_thread::get_id();
        stoppedSeen = worker.Stopped();
    };
    worker.StartWorker();
    worker.Join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(stoppedSeen);
}

// An early stop request must survive StartWorker. Begin still runs once, but no unit of work does.
TEST(Worker, StopRequestedBeforeTheThreadRunsSkipsDoWork) {
    CountingWorker worker(5);
    worker.Stop();
    worker.StartWorker();
    worker.Join();
    EXPECT_EQ(worker.begins.load(), 1);
    EXPECT_EQ(worker.units.load(), 0);
    EXPECT_TRUE(worker.Stopped());
}

struct FailureCase {
    const char* name;
    CountingWorker::Throw when;
    const char* expectedError;
    int expectedUnits;
};

class WorkerFailure : public ::testing::TestWithParam<FailureCase> {};

// The kept text is the message, a line break and the place. A WorkerError brings its own place,
// while other exceptions are reported as coming from Run. The limit of 10 units is out of reach,
// so a job that carried on after its error would show a higher count.
TEST_P(WorkerFailure, EscapingErrorIsKeptWithItsPlaceAndTheJobStillStops) {
    const FailureCase c = GetParam();
    CountingWorker worker(10, c.when);
    std::atomic<int> stoppedCalls{0};
    worker.OnStopped = [&] { ++stoppedCalls; };
    worker.StartWorker();
    worker.Join();
    ASSERT_TRUE(worker.Stopped());
    EXPECT_EQ(worker.error, c.expectedError);
    EXPECT_EQ(worker.units.load(), c.expectedUnits);
    EXPECT_EQ(stoppedCalls.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Throws, WorkerFailure,
    ::testing::Values(
        FailureCase{"Begin", CountingWorker::Throw::InBegin, "begin failed\nin Begin", 0},
        FailureCase{"DoWork", CountingWorker::Throw::InDoWork, "unit failed\nin unit 2", 2},
        FailureCase{"Plain", CountingWorker::Throw::PlainInDoWork, "plain failure\nin Run", 1},
        FailureCase{"NonStandard", CountingWorker::Throw::NonStandard, "Unknown error\nin Run", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second StartWorker must only log: another thread would raise begins to 2.
TEST(Worker, StartsOnceOnly) {
    Log::SetEcho(false);
    LogCapture capture;
    CountingWorker worker(1);
    worker.StartWorker();
    worker.StartWorker();
    worker.Join();
    EXPECT_EQ(worker.begins.load(), 1);
    EXPECT_TRUE(capture.Contains("Worker already started"));
}

TEST(Worker, StopEndsARunningJobAndJoinWaitsForIt) {
    EndlessWorker worker;
    worker.StartWorker();
    while (worker.units.load() < 10) std::this_thread::yield();
    // Ten units have been seen by now, so the request meets a job that is really running.
    worker.Stop();
    worker.Join();
    EXPECT_TRUE(worker.Stopped());
    const long units = worker.units.load();
    // The thread has ended, so nothing counts on.
    std::this_thread::yield();
    EXPECT_EQ(worker.units.load(), units);
}

TEST(Worker, DestroyingARunningWorkerStopsAndJoinsIt) {
    // Declared outside the block so that it outlives the worker, whose callback writes to it
    // during destruction.
    std::atomic<bool> stopped{false};
    {
        EndlessWorker worker;
        worker.OnStopped = [&] { stopped = true; };
        worker.StartWorker();
        while (worker.units.load() < 10) std::this_thread::yield();
    }
    EXPECT_TRUE(stopped.load());
}

TEST(Worker, JoinFromTheWorkerItselfDoesNotDeadlock) {
    CountingWorker worker(1);
    // OnStopped runs on the worker thread, so this Join would wait for its own caller. It has to
    // return at once and leave the waiting to the Join below.
    worker.OnStopped = [&] { worker.Join(); };
    worker.StartWorker();
    worker.Join();
    EXPECT_TRUE(worker.Stopped());
}

// The destructors depend on this too, since they join even when the worker was never started. Join
// alone does not mark the job as stopped.
TEST(Worker, JoinWithoutAThreadReturns) {
    CountingWorker worker(1);
    worker.Join();
    EXPECT_FALSE(worker.Stopped());
    EXPECT_EQ(worker.begins.load(), 0);
}

}  // namespace
