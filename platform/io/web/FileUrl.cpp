/*
 * Classifies addresses by scheme, reads local files named by an address into memory under a byte
 * limit, and escapes addresses for transfer. Read takes its paths from CandidatePaths, opens the
 * first one that works, checks the open descriptor, and then reads until end of file or one byte
 * past the limit. A failed open, check or read comes back as a WebResult with a message. Nothing
 * is kept between calls.
 */
#include "platform/io/web/FileUrl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine::io {
namespace {

// Only text is folded to lower case, and only for ASCII letters, so prefix must already be lower
// case or it can never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // The negative value marks a character that is no hex digit, which PercentDecode uses to leave
    // the escape alone.
    return -1;
}

// Decodes %XX escapes; returns false when there was none to decode.
bool PercentDecode(std::string_view text, std::string& out) {
    bool decodedAny = false;
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text and be valid, otherwise the '%' is copied as an
        // ordinary character. "a%20b" becomes "a b", while "100%" and "%zz" stay as they are and
        // do not count as decoded.
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]);
            int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                decodedAny = true;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return decodedAny;
}

// Closes a file descriptor on every way out of Read.
struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

UrlScheme SchemeOf(std::string_view url) {
    if (StartsWithNoCase(url, "https://")) return UrlScheme::Https;
    if (StartsWithNoCase(url, "http://")) return UrlScheme::Http;
    if (StartsWithNoCase(url, "file://")) return UrlScheme::File;
    std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return UrlScheme::Malformed;
    return UrlScheme::Unsupported;
}

std::vector<std::string> FileUrl::CandidatePaths(std::string_view url) {
    std::string_view rest = url.substr(std::string_view("file://").size());
    // Only the host name is removed, so the slash after it stays as the start of the absolute
    // path.
    if (StartsWithNoCase(rest, "localhost/"))
        rest.remove_prefix(std::string_view("localhost").size());
    std::vector<std::string> paths;
    if (rest.empty()) return paths;
    paths.emplace_back(rest);
    std::string decoded;
    if (PercentDecode(rest, decoded) && decoded != paths.front() && !decoded.empty() &&
        decoded.find('\0') == std::string::npos) {
        paths.push_back(std::move(decoded));
    }
    return paths;
}

FileUrl::ReadResult FileUrl::Read(std::string_view url, std::size_t maxBytes) {
    // The result starts as Success, so every failing branch below has to set it.
    ReadResult read;
    std::vector<std::string> paths = CandidatePaths(url);
    if (paths.empty()) {
        read.result = WebResult::ConnectionError;
        read.error = "Malformed URL";
        return read;
    }
    int fd = -1;
    int openError = ENOENT;
    std::string path;
    for (const std::string& candidate : paths) {
        // Non-blocking, so that a named pipe cannot hold the worker at open(); it is refused
        // below like every other thing that is not a regular file.
        fd = ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            path = candidate;
            break;
        }
        // The first failure is the one to report: the decoded path is only a second guess.
        if (candidate == paths.front()) openError = errno;
    }
    // The loop stops at its first successful open, so there is at most one descriptor to close,
    // and -1 is ignored.
    FileCloser closer{fd};
    if (fd < 0) {
        read.result = WebResult::ConnectionError;
        read.error =
            (openError == ENOENT ? "File not found: " : "Cannot open file: ") + paths.front();
        return read;
    }
    struct stat info {};
    // Checking the descriptor instead of the path guarantees that the file examined is the one
    // read. A folder can be opened read-only, so it is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        read.result = WebResult::ConnectionError;
        read.error = "Not a readable file: " + path;
        return read;
    }
    // Refusing here keeps the resize below from allocating more than the limit.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        read.result = WebResult::DataProcessingError;
        read.error = "File is larger than the " + std::to_string(maxBytes) + " byte limit: " + path;
        return read;
    }
    // The size is only a hint: the file may shrink or grow while it is read, and the limit
    // holds whatever it does.
    read.data.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (true) {
        // Growing a full buffer first means read() is never asked for zero bytes, whose result of
        // 0 would look like the end of the file. A 10-byte file with a limit of 100 fills 10
        // bytes, grows to min(101, 4096) = 101, reads 0 and stops.
        if (filled == read.data.size()) {
            // A full buffer of maxBytes + 1 proves the file is too long, so no more of it needs
            // reading.
            if (read.data.size() >= maxBytes + 1) break;
            std::size_t grown = std::max<std::size_t>(read.data.size() * 2, 4096);
            read.data.resize(std::min(maxBytes + 1, grown));
        }
        ssize_t got = ::read(fd, read.data.data() + filled, read.data.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            read.result = WebResult::ConnectionError;
            read.error = "Cannot read file: " + path + " (" + std::strerror(errno) + ")";
            read.data.clear();
            return read;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    // Cuts off the unused tail, which holds zeros and not file content.
    read.data.resize(filled);
    if (filled > maxBytes) {
        read.result = WebResult::DataProcessingError;
        read.error = "File is larger than the " + std::to_string(maxBytes) + " byte limit: " + path;
        read.data.clear();
    }
    return read;
}

std::string EscapeUrlForTransfer(std::string_view url) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        // '%' is 0x25 and passes through, so an existing "%20" is not escaped twice. The unsigned
        // byte also keeps the digit index within 0 to 15 for bytes of 0x80 and above.
        if (byte <= 0x20 || byte >= 0x7f) {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 0x0f]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace engine::io
