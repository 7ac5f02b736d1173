#include "tests/platform/io/web/TestTlsServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::io::testing {
namespace {

SSL_CTX* Context(void* context) { return static_cast<SSL_CTX*>(context); }

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A certificate for 127.0.0.1, signed by its own key, valid from an hour ago for a day.
SSL_CTX* MakeServerContext() {
    // One key is both the certificate's public key and its signer, which makes the certificate
    // self-signed: no authority vouches for it.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows the
    // extension added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert, name);
    X509V3_CTX extensionContext;
    X509V3_set_ctx_nodb(&extensionContext);
    // The certificate is passed as both issuer and subject for the same reason.
    X509V3_set_ctx(&extensionContext, cert, cert, nullptr, nullptr, 0);
    // Clients match an IP address against the alternative names, so the common name alone would
    // not make the certificate valid for 127.0.0.1.
    X509_EXTENSION* altName =
        X509V3_EXT_conf_nid(nullptr, &extensionContext, NID_subject_alt_name, "IP:127.0.0.1");
    // The certificate takes a copy of the extension, so ours is freed right after.
    X509_add_ext(cert, altName, -1);
    X509_EXTENSION_free(altName);
    // The signature covers the fields set above, so any change to them has to come before this
    // call.
    X509_sign(cert, key, EVP_sha256());

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    // The context holds its own references to the certificate and key, so both can be released
    // below whether or not this worked.
    bool ok = context != nullptr && SSL_CTX_use_certificate(context, cert) == 1 &&
              SSL_CTX_use_PrivateKey(context, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) throw std::runtime_error("test TLS server: cannot set up its certificate");
    return context;
}

}  // namespace

TestTlsServer::TestTlsServer(std::string body) : m_body(std::move(body)) {
    // The context must exist before the thread starts, since Run creates a session from it for
    // each connection.
    m_context = MakeServerContext();
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof(address);
    if (m_listenFd < 0 ||
        ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listenFd, 16) != 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(m_wakeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("test TLS server: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

// Run waits in poll without a timeout, so setting the flag is not enough: the byte in the pipe
// wakes it. The context is freed after the join because a connection may still be using it.
TestTlsServer::~TestTlsServer() {
    m_stop = true;
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(m_wakeFds[1], &byte, 1);
    m_thread.join();
    ::close(m_listenFd);
    ::close(m_wakeFds[0]);
    ::close(m_wakeFds[1]);
    SSL_CTX_free(Context(m_context));
}

std::string TestTlsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

void TestTlsServer::Run() {
    while (!m_stop) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (m_stop) break;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counted before the handshake, so a client that refuses the certificate is included.
        ++m_accepted;
        // One connection at a time, each bounded, so a stuck client cannot stall the test.
        timeval limit{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
        SSL* ssl = SSL_new(Context(m_context));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            std::string request;
            char buffer[2048];
            // Reads up to the blank line that ends the request head. The text is not looked at any
            // further, so every path gets the same body.
            while (request.find("\r\n\r\n") == std::string::npos) {
                int got = SSL_read(ssl, buffer, sizeof(buffer));
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(m_body.size()) +
                "\r\nConnection: close\r\n\r\n" + m_body;
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            // Sends the TLS closing notice, so the client can tell a finished answer from a
            // connection that was cut off.
            SSL_shutdown(ssl);
        }
        // Freeing the session does not close a descriptor set with SSL_set_fd, hence the separate
        // close.
        SSL_free(ssl);
        ::close(fd);
        // OpenSSL keeps errors in a queue per thread, and this thread handles all connections;
        // entries from a failed handshake must not carry over to the next one.
        ERR_clear_error();
    }
}

// Returns the raw answer, head and body together, or an empty string if connecting or the
// handshake fails. It blocks the calling thread while the server's own thread answers.
std::string TestTlsServer::ClientWithoutVerification(const std::string& path) const {
    std::string received;
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    // With verification off, the handshake goes on although nothing vouches for the self-signed
    // certificate.
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(m_port);
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        SSL* ssl = SSL_new(context);
        SSL_set_fd(ssl, fd);
        if (SSL_connect(ssl) == 1) {
            std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            SSL_write(ssl, request.data(), static_cast<int>(request.size()));
            char buffer[2048];
            int got = 0;
            // Reads until the server closes the connection or the 2 second receive limit runs out;
            // Content-Length is not used.
            while ((got = SSL_read(ssl, buffer, sizeof(buffer))) > 0) {
                received.append(buffer, static_cast<std::size_t>(got));
            }
        }
        SSL_free(ssl);
    }
    ::close(fd);
    SSL_CTX_free(context);
    return received;
}

}  // namespace engine::io::testing
