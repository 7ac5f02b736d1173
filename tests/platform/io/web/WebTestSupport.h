#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebRequests.h"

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

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "colorwood-web-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

    // Writes bytes to name (folders created as needed) and returns the full path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path path = m_path / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

private:
    std::filesystem::path m_path;
};

}  // namespace engine::io::testing
