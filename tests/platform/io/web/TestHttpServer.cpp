/*
 * Serves canned HTTP answers from a single thread that polls the listening socket, a wake pipe and
 * the open connections. When a request head is complete, Run passes its target to Answer, which
 * looks up the route and prepares the output; Run then sends it as the socket accepts it.
 * Connections belong to that thread alone and need no lock. The routes, the recorded targets and
 * the two counters are shared with the test thread under m_mutex, and m_changed wakes waiting
 * tests when a counter grows.
 */
#include "tests/platform/io/web/TestHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace engine::io::testing {

// State of one client socket, owned by Run. Bytes of output before sent have gone out, so sent ==
// output.size() means there is nothing left to write for now. The answered flag limits a
// connection to one answer, whatever else arrives on it.
struct TestHttpServer::Connection {
    int fd = -1;
    std::string input;
    bool answered = false;
    std::string output;
    std::size_t sent = 0;
    // Trickle: the body bytes still to send, one per interval.
    std::string pending;
    std::chrono::milliseconds interval{0};
    std::chrono::steady_clock::time_point nextByte;
    bool closeWhenSent = false;
};

namespace {

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Port 0 asks the kernel to pick a free port, which BoundPort reads back after the bind.
sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int BoundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// lengthHeader is a complete line with its own "\r\n", or several, because it is pasted in before
// the closing lines. The blank line at the end finishes the head, so the body can follow directly.
std::string Head(const TestHttpServer::Response& response, std::string_view lengthHeader) {
    std::string head =
        "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    head += lengthHeader;
    head += "Connection: close\r\n\r\n";
    return head;
}

}  // namespace

using Response = TestHttpServer::Response;

Response Response::Ok(std::string body) {
    Response response;
    response.body = std::move(body);
    return response;
}

Response Response::Status(int status, std::string reason, std::string body) {
    Response response;
    response.status = status;
    response.reason = std::move(reason);
    response.body = std::move(body);
    return response;
}

Response Response::Redirect(std::string location) {
    // Header returns a reference into the temporary made by Status; returning by value copies it
    // before that temporary goes away.
    return Status(302, "Found", "").Header("Location", std::move(location));
}

Response Response::Silent() {
    Response response;
    response.mode = Mode::Silent;
    return response;
}

Response Response::Trickle(std::string body, std::chrono::milliseconds interval) {
    Response response = Ok(std::move(body));
    response.mode = Mode::Trickle;
    response.trickleInterval = interval;
    return response;
}

Response Response::Chunked(std::string body) {
    Response response = Ok(std::move(body));
    response.mode = Mode::Chunked;
    return response;
}

Response Response::ClaimLength(std::string body, unsigned long long claimedLength) {
    Response response = Ok(std::move(body));
    response.mode = Mode::ClaimLength;
    response.claimedLength = claimedLength;
    return response;
}

Response& Response::Header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

// The thread starts last, because Run uses the sockets, the pipe and the port setup at once.
TestHttpServer::TestHttpServer() {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    if (m_listenFd < 0 ||
        ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listenFd, 64) != 0 || ::pipe2(m_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    }
    // A client can vanish between poll and accept; a blocking accept would then hang the only
    // server thread.
    SetNonBlocking(m_listenFd);
    m_port = BoundPort(m_listenFd);
    m_thread = std::thread([this] { Run(); });
}

// The flag is set before the byte is written, so the thread that wakes up sees it. Descriptors are
// closed only after the join, as Run uses them until it returns.
TestHttpServer::~TestHttpServer() {
    m_stop = true;
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(m_wakeFds[1], &byte, 1);
    m_thread.join();
    ::close(m_listenFd);
    ::close(m_wakeFds[0]);
    ::close(m_wakeFds[1]);
}

std::string TestHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

// Adding a path again replaces its answer, also while the server is running. The key is compared
// with the whole request target, so "/a" does not answer "/a?x=1".
void TestHttpServer::Route(std::string path, Response response) {
    std::lock_guard lock(m_mutex);
    m_routes[std::move(path)] = std::move(response);
}

std::vector<std::string> TestHttpServer::RequestedPaths() const {
    std::lock_guard lock(m_mutex);
    return m_paths;
}

// Counts cover the server's whole life and are never reset, so a second wait must ask for the
// running total. Returns false if the time passes first.
bool TestHttpServer::WaitForAccepted(int count, std::chrono::milliseconds max) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, max, [&] { return m_accepted >= count; });
}

bool TestHttpServer::WaitForClientClosed(int count, std::chrono::milliseconds max) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, max, [&] { return m_clientClosed >= count; });
}

// Prepares the output but sends nothing; the send loop in Run does that. The response is copied
// under the lock, so a Route call from the test thread cannot change it while it is being
// formatted.
void TestHttpServer::Answer(Connection& connection, const std::string& target) {
    Response response;
    {
        std::lock_guard lock(m_mutex);
        m_paths.push_back(target);
        auto found = m_routes.find(target);
        if (found != m_routes.end()) {
            response = found->second;
        } else {
            response.status = 404;
            response.reason = "Not Found";
            response.body = "missing";
        }
    }
    m_changed.notify_all();
    connection.answered = true;
    switch (response.mode) {
        case Mode::Normal:
            connection.output =
                Head(response, "Content-Length: " + std::to_string(response.body.size()) + "\r\n") +
                response.body;
            connection.closeWhenSent = true;
            break;
        // No output and no closeWhenSent: the connection stays open until the client gives up or
        // the server stops.
        case Mode::Silent:
            break;
        case Mode::Trickle:
            connection.output =
                Head(response, "Content-Length: " + std::to_string(response.body.size()) + "\r\n");
            connection.pending = response.body;
            connection.interval = response.trickleInterval;
            // The first body byte also waits a full interval. With 100 ms and a body of 3 bytes,
            // they go out at about 100, 200 and 300 ms.
            connection.nextByte = std::chrono::steady_clock::now() + response.trickleInterval;
            connection.closeWhenSent = true;
            break;
        case Mode::Chunked: {
            std::string output = Head(response, "Transfer-Encoding: chunked\r\n");
            const std::size_t piece = 16384;
            // Each chunk is its size in hexadecimal, the data and a line end. A body of 20000
            // bytes becomes chunks of 16384 ("4000") and 3616 ("e20").
            for (std::size_t at = 0; at < response.body.size(); at += piece) {
                std::size_t size = std::min(piece, response.body.size() - at);
                char length[32];
                std::snprintf(length, sizeof(length), "%zx\r\n", size);
                output += length;
                output.append(response.body, at, size);
                output += "\r\n";
            }
            // The chunk of size zero marks the end of the body; an empty body consists of this
            // alone.
            output += "0\r\n\r\n";
            connection.output = std::move(output);
            connection.closeWhenSent = true;
            break;
        }
        // closeWhenSent stays false on purpose. If 10 bytes are claimed for a body of 3, the
        // client keeps waiting for the other 7 on an open connection.
        case Mode::ClaimLength:
            connection.output =
                Head(response,
                     "Content-Length: " + std::to_string(response.claimedLength) + "\r\n") +
                response.body;
            break;
    }
}

void TestHttpServer::Run() {
    std::vector<std::unique_ptr<Connection>> connections;
    // Only closes started by the client, or found through a socket error, raise m_clientClosed;
    // closing after a finished answer does not. The call destroys the Connection, so references to
    // it are invalid afterwards.
    auto closeConnection = [&](std::size_t index, bool byClient) {
        ::close(connections[index]->fd);
        connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(index));
        if (byClient) {
            {
                std::lock_guard lock(m_mutex);
                ++m_clientClosed;
            }
            m_changed.notify_all();
        }
    };
    while (!m_stop) {
        std::vector<pollfd> fds;
        // Slots 0 and 1 are fixed, so connection i is found at fds[i + 2]. The poll below waits at
        // most 10 ms, which lets due trickle bytes go out without any socket event.
        fds.push_back({m_listenFd, POLLIN, 0});
        fds.push_back({m_wakeFds[0], POLLIN, 0});
        auto now = std::chrono::steady_clock::now();
        for (auto& connection : connections) {
            short events = POLLIN;
            if (connection->sent < connection->output.size()) events |= POLLOUT;
            fds.push_back({connection->fd, events, 0});
            // Trickled bytes are due on a clock, not on a socket event.
            if (!connection->pending.empty() && connection->nextByte <= now &&
                connection->sent == connection->output.size()) {
                connection->output.push_back(connection->pending.front());
                connection->pending.erase(0, 1);
                connection->nextByte = now + connection->interval;
                fds.back().events |= POLLOUT;
            }
        }
        ::poll(fds.data(), fds.size(), 10);
        if (m_stop) break;

        if (fds[0].revents & POLLIN) {
            int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd >= 0) {
                auto connection = std::make_unique<Connection>();
                connection->fd = fd;
                connections.push_back(std::move(connection));
                {
                    std::lock_guard lock(m_mutex);
                    ++m_accepted;
                }
                m_changed.notify_all();
            }
        }
        // Connections accepted in this round have no entry in fds yet.
        std::size_t polled = fds.size() - 2;
        // Going backwards lets closeConnection erase entry i without moving the lower ones still
        // to be visited, so their indexes keep matching fds.
        for (std::size_t i = polled; i-- > 0;) {
            Connection& connection = *connections[i];
            short revents = fds[i + 2].revents;
            bool closed = false;
            if (revents & (POLLIN | POLLHUP | POLLERR)) {
                char buffer[4096];
                ssize_t got = ::recv(connection.fd, buffer, sizeof(buffer), 0);
                // Zero bytes means that the client closed its side. EAGAIN and EINTR only mean
                // nothing was read this time, so the connection is kept.
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                    closeConnection(i, true);
                    continue;
                }
                if (got > 0) connection.input.append(buffer, static_cast<std::size_t>(got));
                // The head may arrive over several reads, so the search covers all input gathered
                // so far.
                std::size_t end = connection.input.find("\r\n\r\n");
                if (!connection.answered && end != std::string::npos) {
                    // The target lies between the first two spaces. In "GET /a HTTP/1.1" they are
                    // at 3 and 6, so 2 characters are taken from position 4.
                    std::size_t first = connection.input.find(' ');
                    std::size_t second = connection.input.find(' ', first + 1);
                    Answer(connection, connection.input.substr(first + 1, second - first - 1));
                }
            }
            while (connection.sent < connection.output.size()) {
                // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise
                // SIGPIPE could end the test process.
                ssize_t put = ::send(connection.fd, connection.output.data() + connection.sent,
                                     connection.output.size() - connection.sent, MSG_NOSIGNAL);
                if (put <= 0) {
                    // The socket buffer is full; sent remembers the position and a later round
                    // goes on from there.
                    if (put < 0 && (errno == EAGAIN || errno == EINTR)) break;
                    closeConnection(i, true);
                    closed = true;
                    break;
                }
                connection.sent += static_cast<std::size_t>(put);
            }
            // The break above left only the send loop, and connection now refers to a destroyed
            // object.
            if (closed) continue;
            // A trickled answer often has its output fully sent between two bytes, so pending must
            // be empty too.
            if (connection.closeWhenSent && connection.pending.empty() &&
                connection.sent == connection.output.size()) {
                closeConnection(i, false);
            }
        }
    }
    for (auto& connection : connections) ::close(connection->fd);
}

// The socket is bound but never put into listening state, so connections to the port are refused.
int ClosedLocalPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    int port = BoundPort(fd);
    ::close(fd);
    return port;
}

}  // namespace engine::io::testing
