#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebRequests.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::io::testing {

// Polls the service as the frame loop would (every 2 ms here) until request is done or
// maxSeconds of real time have passed. Returns whether it finished.
inline bool PollUntilDone(const WebRequest& request, double maxSeconds = 10.0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!request.IsDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        WebRequests::Poll();
        if (request.IsDone()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Every web test leaves the service as it found it: worker joined, default limit.
class WebServiceTest : public ::testing::Test {
protected:
    void TearDown() override {
        WebRequests::Shutdown();
        WebRequests::SetMaxBodyBytes(WebRequests::DefaultMaxBodyBytes);
    }
};

}  // namespace engine::io::testing
