#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::io {

// The standard MD5 digest, written as 32 uppercase hexadecimal digits (two per byte, in
// digest order). The icon cache names its files this way. Safe from any thread. Gives an
// empty string (and an error line) only if the crypto library has MD5 disabled.
class Md5 {
public:
    static std::string Hex(std::span<const std::uint8_t> bytes);
    // The digest of the text's bytes as they are (no terminator, no re-encoding).
    static std::string Hex(std::string_view text);
};

}  // namespace engine::io
