#pragma once

#include <map>
#include <string>

#include "platform/backends/headless/Script.h"
#include "platform/backends/headless/ScriptHost.h"

namespace engine::headless {

// Runs a script step by step against a host. The first failed step ends the run.
class ScriptRunner {
public:
    struct Result {
        bool ok = true;
        // On failure: "script line N: <step>: <what was found instead>".
        std::string message;
    };

    explicit ScriptRunner(ScriptHost& host) : m_host(host) {}

    Result Run(const Script& script);
    // Runs one step; exposed for the C++ test harness.
    Result RunStep(const ScriptStep& step);

private:
    Result Fail(const ScriptStep& step, const std::string& found) const;
    void RunSeconds(double seconds);
    Result Tap(const ScriptStep& step, core::Vector2 at);
    Result Pinch(const ScriptStep& step);

    ScriptHost& m_host;
    std::vector<std::string> m_soundsSinceExpect;
    // Fingers put down by touch-down and not lifted yet: they stay down across the steps that
    // follow, as a hand resting on the screen does.
    std::map<int, core::Vector2> m_restingFingers;
};

}  // namespace engine::headless
