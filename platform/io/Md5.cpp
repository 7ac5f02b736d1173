#include "platform/io/Md5.h"

#include <openssl/evp.h>

#include "platform/core/Log.h"

namespace engine::io {

std::string Md5::Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 ||
        length != 16) {
        // Only a crypto library configured without MD5 gets here. An empty name makes the
        // caller's file operations fail visibly, where a made-up digest would collide.
        core::Log::Error("MD5 is not available from the crypto library");
        return {};
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::string Md5::Hex(std::string_view text) {
    return Hex(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                             text.size()));
}

}  // namespace engine::io
