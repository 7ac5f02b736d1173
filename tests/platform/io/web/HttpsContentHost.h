#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/io/TempFolder.h"

namespace engine::io::testing {

// The content host of https_host.py, run as a child process for one test: certificates made
// for this run, four servers on 127.0.0.1 (good, rogue authority, wrong host name, plain
// HTTP) and a log of every request. Starting waits (bounded) for the host's ready line;
// the destructor closes the host's standard input, which stops it, and waits (bounded)
// before it kills the child as a last resort.
class HttpsContentHost {
public:
    enum class Server { Good, Rogue, WrongName, Plain };

    HttpsContentHost();
    ~HttpsContentHost();
    HttpsContentHost(const HttpsContentHost&) = delete;
    HttpsContentHost& operator=(const HttpsContentHost&) = delete;

    // True once the host said it is ready.
    bool Ready() const { return m_ready; }
    // The good authority's certificate, the one tests trust.
    const std::string& CertificateAuthorityFile() const { return m_caFile; }
    // The base address of one case of the host's table: "https://127.0.0.1:PORT/CASE".
    std::string Base(std::string_view caseName, Server server = Server::Good) const;
    // base + "/Content/Cross%20Promo/" + file.
    std::string FileUrl(std::string_view caseName, std::string_view file,
                        Server server = Server::Good) const;

    // Every request target the host was sent so far, in order, as "SERVER PATH".
    std::vector<std::string> RequestLog() const;

private:
    TempFolder m_folder;
    int m_pid = -1;
    int m_stdin = -1;
    bool m_ready = false;
    int m_ports[4] = {0, 0, 0, 0};
    std::string m_caFile;
};

}  // namespace engine::io::testing
