#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::io {

struct WebJob;

// The thread that carries out web requests: a libcurl multi handle for "http://" and
// "https://" transfers, which run side by side on this one thread up to the limits of
// WebRequests (the rest wait in order), and direct reads for "file://". Owned by WebRequests; the
// destructor stops the thread and joins it, dropping whatever is still running.
class WebWorker {
public:
    WebWorker();
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    // Queues a job; the worker finishes it (sets job->finished) unless it is cancelled first.
    void Submit(std::shared_ptr<WebJob> job);
    // Wakes the worker so it drops cancelled jobs now rather than at its next event.
    void Wake();

    // One libcurl transfer in flight (defined in the implementation; worker thread only).
    struct Transfer;

private:
    void Run();
    // Starts waiting jobs while the limits on transfers in flight allow; fails those whose
    // time ran out while they waited and drops the cancelled ones.
    void StartWaiting();
    void StartTransfer(std::shared_ptr<WebJob> job);
    void CompleteTransfer(Transfer& transfer, int curlCode);
    void RemoveTransfer(Transfer& transfer);

    void* m_multi = nullptr;  // CURLM*, kept out of the header so it stays free of libcurl
    std::mutex m_mutex;
    std::vector<std::shared_ptr<WebJob>> m_queue;
    bool m_stopping = false;
    std::deque<std::shared_ptr<WebJob>> m_waiting;       // worker thread only
    std::vector<std::unique_ptr<Transfer>> m_transfers;  // worker thread only
    std::thread m_thread;
};

}  // namespace engine::io
