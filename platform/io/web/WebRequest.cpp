/*
 * Implements the main thread's side of a web request. Start builds the request with its WebJob and
 * submits it; the worker fills the job, and Refresh, called from Poll, moves the finished result
 * into the request's own fields. Abort and the destructor raise the job's cancelled flag and wake
 * the worker instead of waiting for it. A done request that still has its job finished normally,
 * while one without a job was aborted.
 */
#include "platform/io/web/WebRequest.h"

#include <algorithm>

#include "platform/io/web/WebJob.h"
#include "platform/io/web/WebRequests.h"

namespace engine::io {

const char* ToString(WebResult result) {
    switch (result) {
        case WebResult::InProgress:
            return "InProgress";
        case WebResult::Success:
            return "Success";
        case WebResult::ConnectionError:
            return "ConnectionError";
        case WebResult::ProtocolError:
            return "ProtocolError";
        case WebResult::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a value outside the enumerators.
    return "Unknown";
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, double timeoutSeconds) {
    return Start(std::move(url), Kind::Text, WebLimits{.timeoutSeconds = timeoutSeconds});
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, const WebLimits& limits) {
    return Start(std::move(url), Kind::Text, limits);
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url, std::uint64_t maxPixels,
                                                   double timeoutSeconds) {
    return Start(std::move(url), Kind::Texture,
                 WebLimits{.timeoutSeconds = timeoutSeconds, .maxPixels = maxPixels});
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url, const WebLimits& limits) {
    return Start(std::move(url), Kind::Texture, limits);
}

std::shared_ptr<WebRequest> WebRequest::Start(std::string url, Kind kind, const WebLimits& limits) {
    // The returned pointer is the only strong reference, since the service's list holds a weak
    // one. A caller that discards it cancels the request at once.
    auto request = std::make_shared<WebRequest>(Token{}, std::move(url), kind, limits);
    WebRequests::Submit(request);
    return request;
}

WebRequest::WebRequest(Token, std::string url, Kind kind, const WebLimits& limits)
    : m_url(std::move(url)), m_kind(kind), m_limits(limits) {
    // Written as a negated comparison so that NaN also falls back to the default.
    if (!(m_limits.timeoutSeconds > 0.0))
        m_limits.timeoutSeconds = WebRequests::DefaultTimeoutSeconds;
    if (m_limits.maxBodyBytes == 0) m_limits.maxBodyBytes = WebRequests::MaxBodyBytes();
    // The side must be settled before the pixel limit below is derived from it.
    m_limits.maxImageSide = std::clamp(m_limits.maxImageSide, 1, kMaxImageSide);
    m_job = std::make_shared<WebJob>();
    m_job->url = m_url;
    m_job->kind = kind;
    m_job->timeoutSeconds = m_limits.timeoutSeconds;
    m_job->maxBodyBytes = m_limits.maxBodyBytes;
    m_job->maxImageSide = m_limits.maxImageSide;
    // Without a pixel limit of its own, the side limit bounds the picture.
    if (m_limits.maxPixels == 0 || m_limits.maxPixels > PixelCount(m_limits.maxImageSide, m_limits.maxImageSide))
        m_limits.maxPixels = PixelCount(m_limits.maxImageSide, m_limits.maxImageSide);
    // Everything copied into the job must be in place before Start submits it, because the worker
    // reads these fields without a lock.
    m_job->maxPixels = m_limits.maxPixels;
    m_job->certificateAuthorityFile = WebRequests::CertificateAuthorityFile();
    m_job->startedAt = std::chrono::steady_clock::now();
}

WebRequest::~WebRequest() {
    // An aborted request counts as done, so it is not cancelled a second time here.
    if (!IsDone() && m_job) {
        m_job->cancelled.store(true, std::memory_order_relaxed);
        WebRequests::WakeWorker();
    }
}

// An aborted request reports 1 as well, although m_progress keeps its last value.
float WebRequest::Progress() const { return IsDone() ? 1.0f : m_progress; }

// The view points into m_data, so it must not outlive the request.
std::string_view WebRequest::Text() const {
    std::string_view text(reinterpret_cast<const char*>(m_data.data()), m_data.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

std::optional<Image> WebRequest::TakeTexture() {
    std::optional<Image> texture = std::move(m_texture);
    // Moving from an optional leaves it engaged, so without the reset Texture() would still return
    // a pointer to the emptied image.
    m_texture.reset();
    return texture;
}

void WebRequest::OnCompleted(std::function<void(WebRequest&)> callback) {
    if (!callback) return;
    // There is one callback slot: a second call before the end replaces the first callback.
    if (m_result == WebResult::InProgress) {
        m_callback = std::move(callback);
        return;
    }
    // An aborted request has no owner left to tell.
    if (m_job == nullptr) return;
    callback(*this);
}

void WebRequest::Abort() {
    if (IsDone()) return;
    // The flag has to be raised before FinishAborted, which lets go of the job.
    m_job->cancelled.store(true, std::memory_order_relaxed);
    WebRequests::WakeWorker();
    FinishAborted();
}

void WebRequest::FinishAborted() {
    m_result = WebResult::ConnectionError;
    m_error = "Request aborted";
    m_responseCode = 0;
    m_callback = nullptr;
    // Dropping the job marks the request as aborted for OnCompleted; the worker keeps its own
    // reference until it has let go of the transfer.
    m_job.reset();
}

bool WebRequest::Refresh() {
    if (IsDone() || m_job == nullptr) return false;
    WebJob& job = *m_job;
    // The acquire load pairs with the worker's release store, which makes the plain result fields
    // below readable once finished is seen.
    if (!job.finished.load(std::memory_order_acquire)) {
        std::uint64_t expected = job.expectedBytes.load(std::memory_order_relaxed);
        std::uint64_t received = job.receivedBytes.load(std::memory_order_relaxed);
        // An expected size of 0 gives nothing to divide by, so the last progress stays. With 50 of
        // 200 bytes received it becomes 0.25, and the cap covers a body longer than announced.
        if (expected > 0) {
            m_progress =
                std::min(1.0f, static_cast<float>(received) / static_cast<float>(expected));
        }
        return false;
    }
    m_responseCode = job.responseCode;
    m_error = std::move(job.error);
    m_data = std::move(job.data);
    m_texture = std::move(job.texture);
    m_progress = 1.0f;
    // This is what turns IsDone() true. The job is kept, so a later OnCompleted still runs its
    // callback.
    m_result = job.result;
    return true;
}

}  // namespace engine::io
