/*
 * Builds web addresses by checking a base and appending segments that are escaped one at a time.
 * Join does the checking and adds the separators, and EscapeSegment encodes the bytes. No state is
 * shared.
 */
#include "platform/io/web/UrlPath.h"

namespace engine::io {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// "scheme://" followed by at least one character of a host, and no query or fragment, which
// the segments would otherwise land in.
bool IsBase(std::string_view base) {
    std::size_t colon = base.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    // A scheme starts with a letter; digits, '+', '-' and '.' are accepted only after it.
    for (std::size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(base[i]);
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    std::string_view rest = base.substr(colon + 3);
    // Requiring a host here also means that stripping trailing slashes in Join cannot eat into the
    // "://".
    if (rest.empty() || rest.front() == '/') return false;
    return rest.find_first_of("?#") == std::string_view::npos;
}

}  // namespace

std::string UrlPath::EscapeSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(segment.size());
    for (char ch : segment) {
        auto c = static_cast<unsigned char>(ch);
        // '/' and '%' are escaped too, so "a/b" becomes "a%2Fb" and stays one segment, and an
        // already escaped "%20" becomes "%2520". Pass segments in unescaped.
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::optional<std::string> UrlPath::Join(std::string_view base,
                                         std::initializer_list<std::string_view> segments) {
    if (!IsBase(base)) return std::nullopt;
    while (base.ends_with('/')) base.remove_suffix(1);
    std::string url(base);
    for (std::string_view segment : segments) {
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        url += '/';
        url += EscapeSegment(segment);
    }
    return url;
}

}  // namespace engine::io
