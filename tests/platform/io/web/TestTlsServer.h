#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace engine::io::testing {

// An HTTPS server on 127.0.0.1 (ephemeral port) whose certificate is made up when it starts:
// self-signed, for the IP address 127.0.0.1, trusted by nobody. Every request that gets
// through the handshake is answered "200 OK" with body. It shows that web requests check
// certificates, and ClientWithoutVerification() shows that the server itself works.
class TestTlsServer {
public:
    explicit TestTlsServer(std::string body);
    ~TestTlsServer();
    TestTlsServer(const TestTlsServer&) = delete;
    TestTlsServer& operator=(const TestTlsServer&) = delete;

    // "https://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;
    // Connections that reached this server.
    int Accepted() const { return m_accepted; }

    // Fetches path over TLS with certificate checks switched off (the test's own client,
    // never the product's) and returns everything the server sent, or "" on failure.
    std::string ClientWithoutVerification(const std::string& path) const;

private:
    void Run();

    std::string m_body;
    void* m_context = nullptr;  // SSL_CTX*
    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    int m_port = 0;
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace engine::io::testing
