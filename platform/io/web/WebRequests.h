#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Engine.h"

namespace engine::io {

class WebRequest;
class WebWorker;

// The process-wide web request service: one worker thread that runs every transfer (libcurl
// for "http://" and "https://", direct reads for "file://") and the main-thread list of
// requests still waiting for their answer. Poll() is called once per frame (after Update);
// it is the only place where requests change state and where completion callbacks run.
//
// The worker starts with the first request and is joined by Shutdown(), which the program
// calls on its way out (it also runs from an exit handler as a safety net). No thread is ever
// detached. Main thread only.
class WebRequests {
public:
    // Largest body a request accepts, from a server or a local file. A bigger answer ends the
    // request with DataProcessingError before more memory is spent on it.
    static constexpr std::size_t DefaultMaxBodyBytes = std::size_t{32} << 20;
    // Redirects followed before a request fails with "Redirect limit exceeded". A redirect is
    // followed only to an "https://" address.
    static constexpr long MaxRedirects = 5;
    // The time limit of a request started without one, in seconds.
    static constexpr double DefaultTimeoutSeconds = 30.0;
    // Transfers over the network at the same time; later requests wait their turn (their
    // time limit runs while they wait).
    static constexpr std::size_t MaxTransfersInFlight = 4;
    // Transfers of the same address at the same time: a second request for an address waits
    // until the first is over, so a picture asked for by two tiles is fetched once at a time.
    static constexpr std::size_t MaxTransfersPerAddress = 1;

    // Polls once per frame of engine, after Update and before routines resume, so a routine
    // awaiting a request goes on in the frame the request finished. The hook lives as long as
    // the engine; the id removes it earlier (Engine::RemoveFrameHook).
    static core::HookId Install(core::Engine& engine);

    // Publishes the requests the worker has finished since the last call and runs their
    // callbacks, in the order the requests were started. Calls from inside a callback return
    // at once.
    static void Poll();

    // Aborts every unfinished request (each is done with ConnectionError "Request aborted",
    // without callback) and joins the worker. A later request starts a new worker.
    static void Shutdown();

    // Requests started and not yet published as done.
    static std::size_t PendingCount();
    // True while the worker thread exists.
    static bool WorkerRunning();

    // The body limit for requests started from now on; bytes > 0.
    static void SetMaxBodyBytes(std::size_t bytes);
    static std::size_t MaxBodyBytes();

    // For tests against a local server: certificates are checked against the authorities in
    // this PEM file instead of the system's trust store, for requests started from now on.
    // Checking itself (chain and host name) cannot be turned off. Empty restores the system's
    // store.
    static void SetCertificateAuthorityFile(std::string pemPath);
    static const std::string& CertificateAuthorityFile();

private:
    friend class WebRequest;
    static void Submit(const std::shared_ptr<WebRequest>& request);
    // Tells the worker to look for cancelled jobs.
    static void WakeWorker();
};

}  // namespace engine::io
