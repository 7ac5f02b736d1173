#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// Web addresses built from a base and path segments, each segment percent-encoded on its own,
// so a folder name with a space ("Cross Promo") reaches the server as "Cross%20Promo" and a
// segment can never add a folder, a query or a fragment of its own. Pure functions.
class UrlPath {
public:
    // The segment with every byte outside the unreserved set (letters, digits, "-", ".", "_",
    // "~") written as %XX (uppercase hex).
    static std::string EscapeSegment(std::string_view segment);

    // base ("https://host[:port][/folder...]", a trailing "/" allowed) followed by "/" and
    // each escaped segment. Empty when base is not "scheme://host..." or a segment is empty,
    // "." or "..", which would name another folder once the address is normalised.
    static std::optional<std::string> Join(std::string_view base,
                                           std::initializer_list<std::string_view> segments);
};

}  // namespace engine::io
