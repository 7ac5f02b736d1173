#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine::io::testing {

// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, run on its own thread for the
// web request tests. Each route answers in one of a few ways a real server (or a broken or
// hostile one) might. Every answer closes its connection. Unknown paths get 404.
class TestHttpServer {
public:
    enum class Mode {
        Normal,      // status line, headers, Content-Length and body at once
        Silent,      // reads the request and never answers
        Trickle,     // headers at once, then one body byte every trickleInterval
        Chunked,     // the body in chunked encoding, with no length announced
        ClaimLength  // announces claimedLength, sends the body, then stays silent
    };

    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        Mode mode = Mode::Normal;
        std::chrono::milliseconds trickleInterval{100};
        unsigned long long claimedLength = 0;

        static Response Ok(std::string body);
        static Response Status(int status, std::string reason, std::string body);
        static Response Redirect(std::string location);  // 302 Found
        static Response Silent();
        static Response Trickle(std::string body, std::chrono::milliseconds interval);
        static Response Chunked(std::string body);
        static Response ClaimLength(std::string body, unsigned long long claimedLength);
        // Adds a header line to the answer.
        Response& Header(std::string name, std::string value);
    };

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT" + path.
    std::string Url(std::string_view path) const;

    void Route(std::string path, Response response);

    // Request targets in arrival order, exactly as the client sent them.
    std::vector<std::string> RequestedPaths() const;
    // Blocks until at least count connections were accepted, or max passed.
    bool WaitForAccepted(int count, std::chrono::milliseconds max);
    // Blocks until the client has closed at least count connections, or max passed.
    bool WaitForClientClosed(int count, std::chrono::milliseconds max);

private:
    struct Connection;
    void Run();
    void Answer(Connection& connection, const std::string& target);

    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Response> m_routes;
    std::vector<std::string> m_paths;
    int m_accepted = 0;
    int m_clientClosed = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A port on 127.0.0.1 that nothing listens on (bound once to find a free one, then closed).
int ClosedLocalPort();

}  // namespace engine::io::testing
