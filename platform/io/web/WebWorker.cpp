/*
 * Carries web jobs from Submit to a finished flag on one worker thread. Submit puts a job in
 * m_queue under the mutex and wakes the thread; Run takes the queue, answers file and unusable
 * addresses on the spot and moves web addresses to m_waiting. StartWaiting turns waiting jobs into
 * Transfers on the libcurl multi handle, whose callbacks fill the job while curl_multi_perform
 * runs. CompleteTransfer then sets the result and Finish publishes it. Only m_queue and m_stopping
 * are guarded by the mutex, while a job's cancelled, finished and byte counters are atomics.
 */
#include "platform/io/web/WebWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/io/ImageCodec.h"
#include "platform/io/web/FileUrl.h"
#include "platform/io/web/WebJob.h"
#include "platform/io/web/WebRequests.h"

namespace engine::io {

// libcurl keeps raw pointers to this object and to errorBuffer, so it must stay at one address
// until RemoveTransfer has run. Holding it through unique_ptr ensures that when m_transfers grows
// or erases an element.
struct WebWorker::Transfer {
    std::shared_ptr<WebJob> job;
    CURL* easy = nullptr;
    // The status line of the latest response; redirects replace it.
    std::string statusLine;
    // Tells ClassifyFailure that a CURLE_WRITE_ERROR came from the size limit and not from some
    // other failure to store.
    bool tooLarge = false;
    // Starts zeroed, so it reads as an empty string when libcurl gives no detail, and WithDetail
    // then adds nothing.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

// Runs on the worker thread inside curl_multi_perform, once for each piece of the body, and
// appends it to the job's data.
std::size_t OnBody(char* bytes, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<WebWorker::Transfer*>(user);
    WebJob& job = *transfer->job;
    std::size_t length = size * count;
    // Counts the bytes actually delivered, so it also stops a body whose length was not announced.
    // A body of exactly maxBodyBytes still passes.
    if (job.data.size() + length > job.maxBodyBytes) {
        // Returning less than was offered makes libcurl stop the transfer.
        transfer->tooLarge = true;
        return 0;
    }
    job.data.insert(job.data.end(), bytes, bytes + length);
    return length;
}

// libcurl passes one header line per call, not null-terminated, and the status line comes first in
// each response. The full length must be returned even for lines that are ignored, or the transfer
// would be aborted.
std::size_t OnHeader(char* bytes, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<WebWorker::Transfer*>(user);
    std::size_t length = size * count;
    std::string_view line(bytes, length);
    if (line.starts_with("HTTP/")) {
        // Makes the text fit for use as an error message: "HTTP/1.1 404 Not Found\r\n" is kept as
        // "HTTP/1.1 404 Not Found".
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        transfer->statusLine.assign(line);
    }
    return length;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<WebWorker::Transfer*>(user);
    WebJob& job = *transfer->job;
    // A total of 0 means that libcurl does not know the size yet. Relaxed order is enough because
    // no other data is read on the strength of these counters.
    job.expectedBytes.store(total > 0 ? static_cast<std::uint64_t>(total) : 0,
                            std::memory_order_relaxed);
    job.receivedBytes.store(now > 0 ? static_cast<std::uint64_t>(now) : 0,
                            std::memory_order_relaxed);
    // A non-zero answer aborts a transfer nobody is waiting for any more.
    return job.cancelled.load(std::memory_order_relaxed) ? 1 : 0;
}

// Appends the detail after a colon, without its trailing line breaks; a null or empty detail
// leaves the text as it is.
std::string WithDetail(std::string text, const char* detail) {
    if (detail != nullptr && detail[0] != '\0') {
        std::string_view view(detail);
        while (!view.empty() && (view.back() == '\n' || view.back() == '\r')) view.remove_suffix(1);
        text += ": ";
        text += view;
    }
    return text;
}

// Milliseconds left of the job's time limit; 0 when it has run out.
long RemainingMilliseconds(const WebJob& job) {
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - job.startedAt).count();
    // Rounds up so that a job with a fraction of a millisecond left does not count as expired:
    // with a limit of 30 s and 29.9995 s elapsed, 0.5 becomes 1.
    double ms = std::ceil((job.timeoutSeconds - elapsed) * 1000.0);
    if (ms <= 0.0) return 0;
    return ms > 2.0e9 ? 2000000000L : static_cast<long>(ms);
}

// Sorts a failed transfer into a result kind with a short, stable text first (callers log
// it) and libcurl's own detail after it where that helps.
void ClassifyFailure(CURLcode code, const WebWorker::Transfer& transfer, WebJob& job) {
    // The kind for every case below that does not set its own.
    job.result = WebResult::ConnectionError;
    const char* detail = transfer.errorBuffer;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            job.error = "Request timeout";
            break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            job.error = "Cannot resolve destination host";
            break;
        case CURLE_COULDNT_CONNECT:
            job.error = "Cannot connect to destination host";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            job.error = "Redirect limit exceeded";
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            job.error = WithDetail("Unsupported protocol", detail);
            break;
        case CURLE_URL_MALFORMAT:
            job.error = "Malformed URL";
            break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            job.error = WithDetail("Unable to complete SSL connection", detail);
            break;
        // libcurl gives this code when the size exceeds CURLOPT_MAXFILESIZE_LARGE, whereas
        // OnBody's own refusal arrives as CURLE_WRITE_ERROR. Both end with the same text.
        case CURLE_FILESIZE_EXCEEDED:
            job.result = WebResult::DataProcessingError;
            job.error =
                "Response is larger than the " + std::to_string(job.maxBodyBytes) + " byte limit";
            break;
        case CURLE_WRITE_ERROR:
            if (transfer.tooLarge) {
                job.result = WebResult::DataProcessingError;
                job.error = "Response is larger than the " + std::to_string(job.maxBodyBytes) +
                            " byte limit";
            } else {
                job.error = WithDetail("Cannot store the response", detail);
            }
            break;
        case CURLE_BAD_CONTENT_ENCODING:
            job.result = WebResult::DataProcessingError;
            job.error = WithDetail("Cannot decode the response", detail);
            break;
        default:
            job.error = WithDetail(curl_easy_strerror(code), detail);
            break;
    }
}

// Must be the last write to the job's answer: the release store makes result, error, data and
// texture visible to a thread that sees the flag through an acquire load.
void Finish(WebJob& job) { job.finished.store(true, std::memory_order_release); }

// Decodes on the worker thread, before Finish, so the image work is over when the job is seen as
// finished. A body that is no usable image turns Success into DataProcessingError.
void DecodeIfTexture(WebJob& job) {
    if (job.kind != WebRequest::Kind::Texture || job.result != WebResult::Success) return;
    std::string error;
    job.texture = ImageCodec::Decode(job.data, job.maxImageSide, job.maxPixels, &error);
    if (!job.texture) {
        job.result = WebResult::DataProcessingError;
        job.error = "Cannot decode texture: " + error;
    }
}

}  // namespace

WebWorker::WebWorker() {
    m_multi = curl_multi_init();
    // A few parallel connections per host are enough for a feed and its icons; libcurl
    // queues the rest.
    curl_multi_setopt(Multi(m_multi), CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    // Started last, because Run uses m_multi at once and relies on the other members being
    // constructed.
    m_thread = std::thread([this] { Run(); });
}

// The order matters: the flag is set before the wake-up so that Run sees it on its next round, and
// the multi handle is freed only after the join, when Run has removed its easy handles and no
// longer polls.
WebWorker::~WebWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    Wake();
    m_thread.join();
    curl_multi_cleanup(Multi(m_multi));
}

void WebWorker::Submit(std::shared_ptr<WebJob> job) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
    }
    Wake();
}

// curl_multi_wakeup may be called from any thread, unlike the rest of the multi interface. A
// wake-up sent while the worker is not polling is not lost: its next poll returns at once.
void WebWorker::Wake() { curl_multi_wakeup(Multi(m_multi)); }

// Each round takes in new jobs, drops cancelled transfers, starts waiting jobs, lets libcurl work,
// completes what is done and then sleeps.
void WebWorker::Run() {
    std::vector<std::shared_ptr<WebJob>> incoming;
    while (true) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) break;
            // The swap keeps the lock short, so Submit does not wait for file reads or decoding.
            // incoming is empty here, which leaves m_queue empty.
            incoming.swap(m_queue);
        }
        for (std::shared_ptr<WebJob>& job : incoming) {
            // A cancelled job is dropped without Finish, so its finished flag stays unset.
            if (job->cancelled.load(std::memory_order_relaxed)) continue;
            switch (SchemeOf(job->url)) {
                case UrlScheme::Http:
                case UrlScheme::Https:
                    m_waiting.push_back(std::move(job));
                    break;
                case UrlScheme::File: {
                    // Reads and decodes in place, so network transfers make no progress until this
                    // job is done.
                    FileUrl::ReadResult read = FileUrl::Read(job->url, job->maxBodyBytes);
                    job->result = read.result;
                    job->error = std::move(read.error);
                    job->data = std::move(read.data);
                    job->receivedBytes.store(job->data.size(), std::memory_order_relaxed);
                    DecodeIfTexture(*job);
                    Finish(*job);
                    break;
                }
                case UrlScheme::Unsupported:
                    job->result = WebResult::ConnectionError;
                    job->error = "Unsupported protocol";
                    Finish(*job);
                    break;
                case UrlScheme::Malformed:
                    job->result = WebResult::ConnectionError;
                    job->error = "Malformed URL";
                    Finish(*job);
                    break;
            }
        }
        incoming.clear();

        // Runs before StartWaiting so that the places freed by cancelled transfers can be filled
        // in the same round.
        for (std::size_t i = 0; i < m_transfers.size();) {
            if (m_transfers[i]->job->cancelled.load(std::memory_order_relaxed)) {
                RemoveTransfer(*m_transfers[i]);
                m_transfers.erase(m_transfers.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }

        StartWaiting();

        int running = 0;
        curl_multi_perform(Multi(m_multi), &running);
        int left = 0;
        // The message is valid only until its easy handle is removed, so the result is passed on
        // by value before RemoveTransfer.
        while (CURLMsg* message = curl_multi_info_read(Multi(m_multi), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = std::find_if(m_transfers.begin(), m_transfers.end(), [&](const auto& t) {
                return t->easy == message->easy_handle;
            });
            if (found == m_transfers.end()) continue;
            // CompleteTransfer still queries the easy handle, so it comes before RemoveTransfer,
            // and the erase that destroys the Transfer comes last.
            CompleteTransfer(**found, message->data.result);
            RemoveTransfer(**found);
            m_transfers.erase(found);
        }
        // Sleeps until a socket is ready, a libcurl timer runs out or Wake() is called; a
        // finished transfer may free a place for a waiting job, so with jobs waiting the
        // sleep is short.
        StartWaiting();
        // A waiting job has no libcurl timer, so its own time limit is noticed only when
        // StartWaiting runs again; the 50 ms bound keeps that delay small.
        curl_multi_poll(Multi(m_multi), nullptr, 0, m_waiting.empty() ? 1000 : 50, nullptr);
    }
    // Easy handles must leave the multi handle before the destructor cleans it up. The jobs
    // dropped here are not marked finished.
    for (std::unique_ptr<Transfer>& transfer : m_transfers) RemoveTransfer(*transfer);
    m_transfers.clear();
    m_waiting.clear();
}

void WebWorker::StartWaiting() {
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        WebJob& job = **it;
        if (job.cancelled.load(std::memory_order_relaxed)) {
            it = m_waiting.erase(it);
            continue;
        }
        if (RemainingMilliseconds(job) == 0) {
            job.result = WebResult::ConnectionError;
            job.error = "Request timeout";
            Finish(job);
            it = m_waiting.erase(it);
            continue;
        }
        // Goes on scanning instead of leaving the loop, so cancelled and expired jobs further back
        // are still handled while all places are taken.
        if (m_transfers.size() >= WebRequests::MaxTransfersInFlight) {
            ++it;
            continue;
        }
        // Compares the addresses as exact text. StartTransfer adds to m_transfers at once, so jobs
        // started earlier in this pass count too: with A, A, B waiting and nothing in flight, the
        // first A and B start and the second A stays.
        std::size_t sameAddress = static_cast<std::size_t>(std::count_if(
            m_transfers.begin(), m_transfers.end(),
            [&](const std::unique_ptr<Transfer>& t) { return t->job->url == job.url; }));
        if (sameAddress >= WebRequests::MaxTransfersPerAddress) {
            ++it;
            continue;
        }
        // Taken out of the deque first, since erase destroys the element.
        std::shared_ptr<WebJob> starting = std::move(*it);
        it = m_waiting.erase(it);
        StartTransfer(std::move(starting));
    }
}

// Takes over the job and either adds a Transfer to m_transfers or finishes the job with an error,
// so no failure here leaves it unanswered. The time limit passed to libcurl is at least 1 ms,
// because 0 would mean no limit at all.
void WebWorker::StartTransfer(std::shared_ptr<WebJob> job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->job = std::move(job);
    WebJob& j = *transfer->job;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        j.result = WebResult::ConnectionError;
        j.error = "Cannot start the transfer";
        Finish(j);
        return;
    }
    transfer->easy = easy;
    // libcurl copies the address, so this local string may go away on return; the error buffer and
    // the callback pointers are not copied and must live as long as the handle.
    std::string url = EscapeUrlForTransfer(j.url);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Colorwood/0.1");
    // Only web addresses go through libcurl, and a redirect may only lead to another secure
    // address (a server must not be able to point a request at a local file, nor move it
    // off TLS).
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, WebRequests::MaxRedirects);
    // Certificates and host names are checked, always: against the system's trust store, or
    // the authorities a test named.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!j.certificateAuthorityFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, j.certificateAuthorityFile.c_str());
        // Clears the default certificate directory so that only the authorities in the named file
        // count.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(j.maxBodyBytes));
    // The time spent waiting for a place counts against the limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, RemainingMilliseconds(j)));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Progress calls are off by default; without this line OnProgress would not run, and neither
    // the byte counters nor its cancellation check would work.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    // The handle never joined the multi handle, so it is cleaned up directly and not through
    // RemoveTransfer.
    if (curl_multi_add_handle(Multi(m_multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        j.result = WebResult::ConnectionError;
        j.error = "Cannot start the transfer";
        Finish(j);
        return;
    }
    m_transfers.push_back(std::move(transfer));
}

void WebWorker::CompleteTransfer(Transfer& transfer, int curlCode) {
    WebJob& job = *transfer.job;
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // Recorded for failed transfers as well; it stays 0 when no response arrived.
    job.responseCode = status;
    if (code != CURLE_OK) {
        ClassifyFailure(code, transfer, job);
        // A body cut short or over the limit is of no use to anyone.
        job.data.clear();
    } else if (status >= 400) {
        // The body is kept here, unlike after a failed transfer, so an error page sent with a 404
        // can still be read.
        job.result = WebResult::ProtocolError;
        job.error = transfer.statusLine.empty() ? "HTTP/1.1 " + std::to_string(status)
                                                : transfer.statusLine;
    } else {
        job.result = WebResult::Success;
        DecodeIfTexture(job);
    }
    Finish(job);
}

// Detaches the handle before freeing it, as libcurl requires. Clearing easy makes a second call
// harmless; taking the Transfer out of m_transfers is left to the caller.
void WebWorker::RemoveTransfer(Transfer& transfer) {
    if (transfer.easy == nullptr) return;
    curl_multi_remove_handle(Multi(m_multi), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

}  // namespace engine::io
