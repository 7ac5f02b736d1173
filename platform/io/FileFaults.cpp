/*
 * Decides what the file layer does at each write or rename by counting passings against one armed
 * fault. Pass does the counting and answers with a step, while the other calls set, clear or read
 * the same process-wide state, which one mutex guards. A fault strikes once, and only a freeze
 * lasts beyond it, until Arm or Disarm.
 */
#include "platform/io/FileFaults.h"

#include <signal.h>

#include <mutex>

namespace engine::io {

namespace {

struct State {
    std::mutex mutex;
    bool armed = false;
    FileFaults::Point point = FileFaults::Point::Write;
    int nth = 0;
    FileFaults::Fault fault = FileFaults::Fault::Fail;
    bool frozen = false;
    int passed[2] = {0, 0};
};

State& GetState() {
    static State state;
    return state;
}

int Index(FileFaults::Point point) { return point == FileFaults::Point::Write ? 0 : 1; }

}  // namespace

void FileFaults::Arm(Point point, int nth, Fault fault) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.armed = true;
    state.point = point;
    state.nth = nth;
    state.fault = fault;
    state.frozen = false;
    state.passed[0] = state.passed[1] = 0;
}

void FileFaults::Disarm() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.armed = false;
    state.frozen = false;
    state.passed[0] = state.passed[1] = 0;
}

int FileFaults::Passed(Point point) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.passed[Index(point)];
}

bool FileFaults::Frozen() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.frozen;
}

FileFaults::Step FileFaults::Pass(Point point) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // Tested before the count, so passings during a freeze leave Passed unchanged.
    if (state.frozen) return Step::Skip;
    const int count = ++state.passed[Index(point)];
    // After Arm(Rename, 2, Fail) the first rename counts 1 and proceeds, the second counts 2 and
    // fails; an nth below 1 never matches.
    if (!state.armed || point != state.point || count != state.nth) return Step::Proceed;
    state.armed = false;
    switch (state.fault) {
        case Fault::Fail:
            return Step::Fail;
        case Fault::Kill:
            ::raise(SIGKILL);
            return Step::Skip;
        case Fault::Freeze:
            state.frozen = true;
            return Step::Skip;
    }
    return Step::Proceed;
}

}  // namespace engine::io
