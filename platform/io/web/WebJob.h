#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/web/WebRequest.h"

namespace engine::io {

// The state one request shares between the main thread and the web worker. The worker
// writes the result fields and then sets finished (release); the main thread reads them only
// after it has seen finished (acquire), so the fields need no lock of their own.
struct WebJob {
    // Set by the main thread before the job is queued; read-only afterwards.
    std::string url;
    WebRequest::Kind kind = WebRequest::Kind::Text;
    double timeoutSeconds = 0.0;
    std::size_t maxBodyBytes = 0;
    int maxImageSide = kMaxImageSide;
    // The largest picture a texture request accepts (width x height).
    std::uint64_t maxPixels = 0;
    // Empty: the system's trust store.
    std::string certificateAuthorityFile;
    // When the owner started the request; the time limit counts from here.
    std::chrono::steady_clock::time_point startedAt;

    // Set by the main thread when nobody wants the answer any more.
    std::atomic<bool> cancelled{false};
    // Progress counters written by the worker while the transfer runs.
    std::atomic<std::uint64_t> receivedBytes{0};
    std::atomic<std::uint64_t> expectedBytes{0};

    std::atomic<bool> finished{false};
    WebResult result = WebResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::vector<std::uint8_t> data;
    std::optional<Image> texture;
};

}  // namespace engine::io
