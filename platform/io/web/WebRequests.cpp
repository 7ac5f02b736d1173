#include "platform/io/web/WebRequests.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/web/WebJob.h"
#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebWorker.h"

namespace engine::io {
namespace {

struct ServiceState {
    std::unique_ptr<WebWorker> worker;
    // Requests in the order they were started. Weak, because the caller's handle is the
    // request's lifetime; an expired entry is a request its owner gave up.
    std::vector<std::weak_ptr<WebRequest>> live;
    std::size_t maxBodyBytes = WebRequests::DefaultMaxBodyBytes;
    std::string certificateAuthorityFile;
    bool polling = false;
};

// Never destroyed: requests held by other static objects may still look for the service
// while the program exits, after the exit handler below has joined the worker.
ServiceState& State() {
    static auto* state = new ServiceState;
    return *state;
}

void ShutdownAtExit() { WebRequests::Shutdown(); }

void StartLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Registered after libcurl (and the TLS library under it) set up their own exit
        // handlers, so this one runs first and the worker is gone before they tear down.
        std::atexit(ShutdownAtExit);
    });
}

}  // namespace

void WebRequests::Submit(const std::shared_ptr<WebRequest>& request) {
    ServiceState& state = State();
    if (!state.worker) {
        StartLibrary();
        state.worker = std::make_unique<WebWorker>();
    }
    state.live.push_back(request);
    state.worker->Submit(request->m_job);
}

void WebRequests::WakeWorker() {
    ServiceState& state = State();
    if (state.worker) state.worker->Wake();
}

core::HookId WebRequests::Install(core::Engine& engine) {
    return engine.AddFrameHook(core::FramePhase::AfterUpdate, [] { Poll(); });
}

void WebRequests::Poll() {
    ServiceState& state = State();
    if (state.polling) return;
    // Cleared on every way out, a throwing callback included.
    struct PollingScope {
        bool& flag;
        explicit PollingScope(bool& f) : flag(f) { flag = true; }
        ~PollingScope() { flag = false; }
    } scope(state.polling);
    std::vector<std::shared_ptr<WebRequest>> finished;
    std::erase_if(state.live, [&](const std::weak_ptr<WebRequest>& entry) {
        std::shared_ptr<WebRequest> request = entry.lock();
        if (!request || request->IsDone()) return true;
        if (!request->Refresh()) return false;
        finished.push_back(std::move(request));
        return true;
    });
    for (const std::shared_ptr<WebRequest>& request : finished) {
        if (request->Result() != WebResult::Success) {
            core::Log::Error("Web request failed: " + request->Url() + " (" +
                             ToString(request->Result()) + ": " + request->Error() + ")");
        }
        // Moved out first, so the callback runs once even if it starts the same work again.
        std::function<void(WebRequest&)> callback = std::move(request->m_callback);
        request->m_callback = nullptr;
        if (callback) callback(*request);
    }
}

void WebRequests::Shutdown() {
    ServiceState& state = State();
    std::vector<std::weak_ptr<WebRequest>> live;
    live.swap(state.live);
    for (const std::weak_ptr<WebRequest>& entry : live) {
        if (std::shared_ptr<WebRequest> request = entry.lock()) {
            if (!request->IsDone()) {
                request->m_job->cancelled.store(true, std::memory_order_relaxed);
                request->FinishAborted();
            }
        }
    }
    // Joins the worker thread.
    state.worker.reset();
}

std::size_t WebRequests::PendingCount() {
    std::size_t count = 0;
    for (const std::weak_ptr<WebRequest>& entry : State().live) {
        std::shared_ptr<WebRequest> request = entry.lock();
        if (request && !request->IsDone()) ++count;
    }
    return count;
}

bool WebRequests::WorkerRunning() { return State().worker != nullptr; }

void WebRequests::SetMaxBodyBytes(std::size_t bytes) {
    if (bytes > 0) State().maxBodyBytes = bytes;
}

std::size_t WebRequests::MaxBodyBytes() { return State().maxBodyBytes; }

void WebRequests::SetCertificateAuthorityFile(std::string pemPath) {
    State().certificateAuthorityFile = std::move(pemPath);
}

const std::string& WebRequests::CertificateAuthorityFile() {
    return State().certificateAuthorityFile;
}

}  // namespace engine::io
