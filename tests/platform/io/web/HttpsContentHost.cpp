/*
 * Starts a Python content host as a child process and talks to it through two pipes. The
 * constructor waits on the child's standard output for one ready line, from which it takes the
 * ports and the certificate file that the address builders and tests use later. The write end of
 * the child's standard input stays open for the object's whole life, since closing it is the
 * signal to stop. Requests are read back from a log in the temporary folder that was passed to the
 * child.
 */
#include "tests/platform/io/web/HttpsContentHost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/io/File.h"

extern char** environ;

namespace engine::io::testing {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kStopLimit = std::chrono::seconds(10);

// The value after "key=" in the ready line, or "".
std::string Field(const std::string& line, const std::string& key) {
    std::size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    at += key.size() + 2;
    std::size_t end = line.find_first_of(" \n", at);
    return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace

HttpsContentHost::HttpsContentHost() {
    int in[2];
    int out[2];
    // Close-on-exec keeps the raw pipe ends out of the child, which gets only the copies made on
    // descriptors 0 and 1. If it inherited the write end of its own input, closing ours would
    // never give it an end of file.
    if (::pipe2(in, O_CLOEXEC) != 0) return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // argv needs writable char pointers, so the strings are local copies that outlive the spawn
    // call.
    std::string python = COLORWOOD_PYTHON;
    std::string script = COLORWOOD_HTTPS_HOST_SCRIPT;
    std::string folder = m_folder.Path();
    char* argv[] = {python.data(), script.data(), folder.data(), nullptr};
    pid_t pid = -1;
    // posix_spawn does no PATH search, so python has to be a usable path. It returns the error
    // number itself, with 0 for success.
    int spawned = posix_spawn(&pid, python.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(in[1]);
        ::close(out[0]);
        ADD_FAILURE() << "cannot start " << python << " " << script;
        return;
    }
    // Stored before waiting for the ready line, so the destructor also stops a child that started
    // but never became ready.
    m_pid = pid;
    m_stdin = in[1];

    std::string line;
    auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    // The line may arrive in pieces, so reads are joined until a newline appears. Each poll gets
    // only the time left, which keeps the whole wait within kStartLimit; end of file means that
    // the child has closed its output.
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd{out[0], POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[256];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (!line.starts_with("READY ")) {
        ADD_FAILURE() << "the content host did not start: '" << line << "'";
        return;
    }
    // The order must match the Server enum, because Base uses the enum value as an index into
    // m_ports. A missing key turns into port 0.
    const char* keys[] = {"good", "rogue", "wrong", "plain"};
    for (int i = 0; i < 4; ++i) m_ports[i] = std::atoi(Field(line, keys[i]).c_str());
    m_caFile = Field(line, "ca");
    m_ready = m_ports[0] > 0 && !m_caFile.empty();
    EXPECT_TRUE(m_ready) << line;
}

HttpsContentHost::~HttpsContentHost() {
    if (m_stdin >= 0) ::close(m_stdin);
    if (m_pid <= 0) return;
    auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG returns 0 while the child still runs, so the loop looks again every 20 ms;
        // getting the pid back means it has also been reaped.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the content host did not stop; killing it";
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

std::string HttpsContentHost::Base(std::string_view caseName, Server server) const {
    int port = m_ports[static_cast<int>(server)];
    std::string scheme = server == Server::Plain ? "http" : "https";
    return scheme + "://127.0.0.1:" + std::to_string(port) + "/" + std::string(caseName);
}

std::string HttpsContentHost::FileUrl(std::string_view caseName, std::string_view file,
                                      Server server) const {
    return Base(caseName, server) + "/Content/Cross%20Promo/" + std::string(file);
}

std::vector<std::string> HttpsContentHost::RequestLog() const {
    std::vector<std::string> lines;
    // A log that cannot be read, for example because it does not exist yet, counts as no requests.
    auto text = File::ReadAllText(m_folder / "requests.log");
    if (!text) return lines;
    std::istringstream stream(*text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace engine::io::testing
