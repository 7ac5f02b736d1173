#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/web/WebRequest.h"

namespace engine::io {

// The schemes a web request understands. Matching is case-insensitive.
enum class UrlScheme { Http, Https, File, Unsupported, Malformed };

UrlScheme SchemeOf(std::string_view url);

// Reading "file://" addresses. The app builds them by gluing "file://" to a plain path, which
// may hold spaces or '%' ("file:///home/ann/.cache/My Works/3_image_1.png"), so the path is
// used as written; only when no such file exists and the path carries %XX escapes is the
// decoded path tried as well. "file://localhost/p" is "/p".
class FileUrl {
public:
    // The paths to try for url, in order. Precondition: SchemeOf(url) == UrlScheme::File.
    static std::vector<std::string> CandidatePaths(std::string_view url);

    struct ReadResult {
        WebResult result = WebResult::Success;
        std::string error;
        std::vector<std::uint8_t> data;
    };
    // Reads the file behind url. A missing or unreadable file, or a folder, is a
    // ConnectionError (there is no answer to speak of); a file over maxBytes is a
    // DataProcessingError and is not read.
    static ReadResult Read(std::string_view url, std::size_t maxBytes);
};

// Escapes the characters libcurl refuses in an address (spaces, control characters, bytes
// of 0x80 and above) as %XX; everything else, including existing escapes, is kept.
std::string EscapeUrlForTransfer(std::string_view url);

}  // namespace engine::io
