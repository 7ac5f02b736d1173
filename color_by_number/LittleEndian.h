#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Level files store 4-byte little-endian values. These helpers assemble and split them byte by
// byte, so they read the same on any host and never make an unaligned access.
namespace colorwood::bynumber::LittleEndian {

inline std::uint32_t ReadU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline std::int32_t ReadI32(const std::uint8_t* bytes) {
    // Conversion of an out-of-range unsigned value to signed is modular since C++20.
    return static_cast<std::int32_t>(ReadU32(bytes));
}

inline float ReadF32(const std::uint8_t* bytes) {
    const std::uint32_t bits = ReadU32(bytes);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 24));
}

inline void AppendI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    AppendU32(out, static_cast<std::uint32_t>(value));
}

inline void AppendF32(std::vector<std::uint8_t>& out, float value) {
    static_assert(sizeof(float) == 4, "level files store IEEE-754 single-precision floats");
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendU32(out, bits);
}

}  // namespace colorwood::bynumber::LittleEndian
