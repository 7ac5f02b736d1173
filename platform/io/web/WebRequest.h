#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/io/Image.h"

namespace engine::io {

struct WebJob;

// How a finished web request ended. InProgress until the request is done.
enum class WebResult {
    InProgress,
    Success,
    // No answer that HTTP could read: refused, unreachable, timed out, TLS failure, aborted,
    // too many redirects, a missing local file.
    ConnectionError,
    // The server answered with an HTTP status of 400 or more; the status and body are kept.
    ProtocolError,
    // The bytes arrived but could not be used: a texture that does not decode, a body over
    // the size limit.
    DataProcessingError,
};

const char* ToString(WebResult result);

// What one request may spend. Every request has a total time limit and a body limit, so a
// stalled, trickling or flooding server costs a bounded amount of time and memory.
struct WebLimits {
    // The whole request, from the moment it is started (waiting for a free connection,
    // connecting, redirects, body) in seconds; 0 or less: WebRequests::DefaultTimeoutSeconds.
    double timeoutSeconds = 0.0;
    // The largest body accepted, in bytes; 0: WebRequests::MaxBodyBytes() when started.
    std::size_t maxBodyBytes = 0;
    // Texture requests: the largest width or height decoded, in pixels (at most
    // kMaxImageSide). Judged from the image header before the pixels are allocated.
    int maxImageSide = kMaxImageSide;
    // Texture requests: the largest picture decoded, width x height (see PixelCount); 0 means
    // maxImageSide squared. Judged from the header as well.
    std::uint64_t maxPixels = 0;
};

// One GET of text or a texture, from "https://", "http://" or "file://". The transfer runs on
// the web worker thread; what the request reports (done, result, data, progress) changes only
// in WebRequests::Poll() on the main thread, once per frame, so a routine that awaits it never
// sees a half-finished state.
//
// The returned shared pointer is the request's lifetime: the routine or component that wants
// the answer keeps it. Dropping the last reference before the end aborts the transfer and no
// callback runs, so a request whose owner was destroyed can never call into it.
//
// Main thread only.
class WebRequest final : public core::AsyncOperation {
public:
    enum class Kind { Text, Texture };

    // Starts a GET of the body as bytes and text. timeoutSeconds limits the whole request
    // (see WebLimits); 0 or less means the service's default limit.
    static std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds = 0.0);
    static std::shared_ptr<WebRequest> Get(std::string url, const WebLimits& limits);
    // Starts a GET whose body is decoded as a PNG or JPEG image (RGBA8) of at most maxPixels
    // pixels (see PixelCount). Bytes that do not decode, or a larger picture, end the request
    // with DataProcessingError. Every texture request states its limit: here, or in WebLimits.
    static std::shared_ptr<WebRequest> GetTexture(std::string url, std::uint64_t maxPixels,
                                                  double timeoutSeconds = 0.0);
    static std::shared_ptr<WebRequest> GetTexture(std::string url, const WebLimits& limits);

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const override { return m_result != WebResult::InProgress; }
    // Fraction of the body received, 0..1, as of the last Poll; 1 once done.
    float Progress() const override;

    const std::string& Url() const { return m_url; }
    Kind GetKind() const { return m_kind; }
    // The limits in force, with the service's defaults filled in.
    double TimeoutSeconds() const { return m_limits.timeoutSeconds; }
    std::size_t MaxBodyBytes() const { return m_limits.maxBodyBytes; }

    WebResult Result() const { return m_result; }
    // The final HTTP status (after redirects); 0 when no HTTP answer came, and for "file://".
    long ResponseCode() const { return m_responseCode; }
    // Empty on success; otherwise a short description ("Request timeout",
    // "HTTP/1.1 404 Not Found", "Cannot connect to destination host", ...).
    const std::string& Error() const { return m_error; }

    // The downloaded body (also kept for protocol errors). Empty until done.
    const std::vector<std::uint8_t>& Data() const { return m_data; }
    // The body as text, without a leading UTF-8 byte order mark.
    std::string_view Text() const;
    // The decoded image (RGBA8, top row first) of a successful texture request, else null.
    const Image* Texture() const { return m_texture ? &*m_texture : nullptr; }
    // Moves the decoded image out, for a caller that uploads it and wants no copy; Texture()
    // is null afterwards.
    std::optional<Image> TakeTexture();

    // Runs callback once, on the main thread, in the Poll that finishes this request; on a
    // request that is already done it runs at once. An aborted request never calls back.
    void OnCompleted(std::function<void(WebRequest&)> callback);

    // Stops the transfer now: the request is done with ConnectionError "Request aborted" and
    // its callback is dropped. Does nothing on a finished request.
    void Abort();

    // Token for the constructor, so only the factories create requests.
    struct Token {
        explicit Token() = default;
    };
    WebRequest(Token, std::string url, Kind kind, const WebLimits& limits);

private:
    friend class WebRequests;
    static std::shared_ptr<WebRequest> Start(std::string url, Kind kind, const WebLimits& limits);
    // Called by Poll: copies the worker's progress, or takes its finished result.
    // Returns true when the request finished now.
    bool Refresh();
    void FinishAborted();

    std::string m_url;
    Kind m_kind;
    WebLimits m_limits;
    std::shared_ptr<WebJob> m_job;

    WebResult m_result = WebResult::InProgress;
    long m_responseCode = 0;
    std::string m_error;
    std::vector<std::uint8_t> m_data;
    std::optional<Image> m_texture;
    float m_progress = 0.0f;
    std::function<void(WebRequest&)> m_callback;
};

}  // namespace engine::io
