#pragma once

#include <cstdint>
#include <cstring>

#include "platform/core/Math.h"

namespace engine::render::span {

// Small integer vectors (GCC and Clang vector extensions): the compiler maps them to SSE2 or wasm
// SIMD where available and to plain integer code elsewhere, with the same results.
using U8x4 = std::uint8_t __attribute__((vector_size(4)));
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x4 = std::uint16_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

inline U16x4 Widen(core::Color32 c) {
    U8x4 bytes;
    std::memcpy(&bytes, &c, 4);
    return __builtin_convertvector(bytes, U16x4);
}
inline core::Color32 Narrow(U16x4 v) {  // every lane <= 255
    const U8x4 bytes = __builtin_convertvector(v, U8x4);
    core::Color32 c;
    std::memcpy(static_cast<void*>(&c), &bytes, 4);
    return c;
}

}  // namespace engine::render::span
