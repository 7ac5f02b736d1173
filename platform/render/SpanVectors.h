#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render::span {

// Small integer vectors (GCC and Clang vector extensions): the compiler maps them to SSE2 or wasm
// SIMD where available and to plain integer code elsewhere, with the same results.
using U8x4 = std::uint8_t __attribute__((vector_size(4)));
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x4 = std::uint16_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using U64x2 = std::uint64_t __attribute__((vector_size(16)));
using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using I32x4 = std::int32_t __attribute__((vector_size(16)));
using F32x4 = float __attribute__((vector_size(16)));

// The correctly rounded square root of every lane, as std::sqrt gives it (one instruction on SSE
// and wasm SIMD; the vector extensions have no operator for it).
inline F32x4 Sqrt(F32x4 v) {
#if defined(__clang__) && __has_builtin(__builtin_elementwise_sqrt)
    return __builtin_elementwise_sqrt(v);
#elif defined(__SSE__) && !defined(__clang__)
    return __builtin_ia32_sqrtps(v);
#else
    return F32x4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// The high 16 bits of every lane's 32-bit product a * b (one instruction on SSE2; elsewhere the
// lanes are widened, multiplied and narrowed again, with the same results).
inline U16x8 MulHigh(U16x8 a, U16x8 b) {
#if defined(__SSE2__)
    return (U16x8)_mm_mulhi_epu16((__m128i)a, (__m128i)b);
#else
    const U32x4 low = (__builtin_convertvector(__builtin_shufflevector(a, a, 0, 1, 2, 3), U32x4) *
                       __builtin_convertvector(__builtin_shufflevector(b, b, 0, 1, 2, 3), U32x4)) >> 16;
    const U32x4 high = (__builtin_convertvector(__builtin_shufflevector(a, a, 4, 5, 6, 7), U32x4) *
                        __builtin_convertvector(__builtin_shufflevector(b, b, 4, 5, 6, 7), U32x4)) >> 16;
    return __builtin_shufflevector(__builtin_convertvector(low, U16x4), __builtin_convertvector(high, U16x4), 0, 1, 2, 3, 4, 5,
                                   6, 7);
#endif
}

// Eight bytes widened to 16-bit lanes: the bytes interleaved with zeros (one unpack on SSE2 and
// wasm SIMD) rather than a converting cast, which compilers lower poorly for 8-byte vectors.
// Casts between vector types of one size reinterpret their bits; lanes are little-endian.
inline U16x8 WidenBytes(std::uint64_t eight) {
    const U64x2 words = {eight, 0};
    const U8x16 bytes = (U8x16)words;
    const U8x16 zero{};
    return (U16x8)__builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6,
                                          22, 7, 23);
}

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
