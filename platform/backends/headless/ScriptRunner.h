#pragma once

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

    ScriptHost& m_host;
    std::vector<std::string> m_soundsSinceExpect;
};

}  // namespace engine::headless
