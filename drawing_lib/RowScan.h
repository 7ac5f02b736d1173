#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TelvaDrawing {

// Searches along one row of the region finder's pixel-state bytes, 32 bytes per
// step. A state byte is below the current visit mark for a pixel that can still be filled, equal
// to it for a pixel this fill has reached, and above it (up to 0xFF, a wall) otherwise.
// "Blocked" means at or above the mark. The mark must be 1..128.
//
// Unbounded searches rely on a blocked byte ahead (rows end in wall bytes). Every search reads
// whole 32-byte blocks, up to 31 bytes past (or, going left, before) the byte it stops at, which
// the caller's array must allow.
//
// RowScanWords works on 64-bit words and runs everywhere; RowScanSse2 does the same with 16-byte
// vector compares. RowScan is the one the target supports best.
class RowScanWords {
public:
    // Adding (128 - mark) to the low seven bits of each byte never carries into the next byte,
    // so every byte's answer is exact and a search may trust the first and the last hit of a
    // word alike.
    explicit RowScanWords(std::uint8_t mark)
        : m_bias((128u - mark) * kOnes), m_pattern(mark * kOnes) {}

    // The first blocked byte at or after p.
    const std::uint8_t* NextBlocked(const std::uint8_t* p) const {
        for (;; p += 32) {
            const std::uint64_t f0 = Blocked(Load(p));
            const std::uint64_t f1 = Blocked(Load(p + 8));
            const std::uint64_t f2 = Blocked(Load(p + 16));
            const std::uint64_t f3 = Blocked(Load(p + 24));
            if ((f0 | f1 | f2 | f3) != 0) {
                return FirstHit(p, f0, f1, f2, f3);
            }
        }
    }

    // The last blocked byte at or before p.
    const std::uint8_t* PrevBlocked(const std::uint8_t* p) const {
        for (;; p -= 32) {
            const std::uint64_t f0 = Blocked(Load(p - 7));
            const std::uint64_t f1 = Blocked(Load(p - 15));
            const std::uint64_t f2 = Blocked(Load(p - 23));
            const std::uint64_t f3 = Blocked(Load(p - 31));
            if ((f0 | f1 | f2 | f3) != 0) {
                if (f0 != 0) return p - std::countl_zero(f0) / 8;
                if (f1 != 0) return p - 8 - std::countl_zero(f1) / 8;
                if (f2 != 0) return p - 16 - std::countl_zero(f2) / 8;
                return p - 24 - std::countl_zero(f3) / 8;
            }
        }
    }

    // The first fillable (not blocked) byte in [p, last], or a pointer past `last`.
    const std::uint8_t* NextFillable(const std::uint8_t* p, const std::uint8_t* last) const {
        for (; p <= last; p += 32) {
            const std::uint64_t f0 = ~Blocked(Load(p)) & kHigh;
            const std::uint64_t f1 = ~Blocked(Load(p + 8)) & kHigh;
            const std::uint64_t f2 = ~Blocked(Load(p + 16)) & kHigh;
            const std::uint64_t f3 = ~Blocked(Load(p + 24)) & kHigh;
            if ((f0 | f1 | f2 | f3) != 0) {
                return FirstHit(p, f0, f1, f2, f3);
            }
        }
        return p;
    }

    // The first byte equal to the mark in [p, last], or a pointer past `last`.
    const std::uint8_t* NextMarked(const std::uint8_t* p, const std::uint8_t* last) const {
        for (; p <= last; p += 32) {
            const std::uint64_t f0 = ~Differs(Load(p)) & kHigh;
            const std::uint64_t f1 = ~Differs(Load(p + 8)) & kHigh;
            const std::uint64_t f2 = ~Differs(Load(p + 16)) & kHigh;
            const std::uint64_t f3 = ~Differs(Load(p + 24)) & kHigh;
            if ((f0 | f1 | f2 | f3) != 0) {
                return FirstHit(p, f0, f1, f2, f3);
            }
        }
        return p;
    }

    // The first byte at or after p that differs from the mark (a wall byte ends every row).
    const std::uint8_t* NextUnmarked(const std::uint8_t* p) const {
        for (;; p += 32) {
            const std::uint64_t f0 = Differs(Load(p));
            const std::uint64_t f1 = Differs(Load(p + 8));
            const std::uint64_t f2 = Differs(Load(p + 16));
            const std::uint64_t f3 = Differs(Load(p + 24));
            if ((f0 | f1 | f2 | f3) != 0) {
                return FirstHit(p, f0, f1, f2, f3);
            }
        }
    }

private:
    static constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
    static constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    static constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

    static_assert(std::endian::native == std::endian::little,
                  "bytes are numbered from the low end of a loaded word");

    static std::uint64_t Load(const std::uint8_t* p) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

    // The high bit of every byte at or above the mark.
    std::uint64_t Blocked(std::uint64_t word) const {
        return (((word & kLow) + m_bias) | word) & kHigh;
    }

    // The high bit of every byte that differs from the mark.
    std::uint64_t Differs(std::uint64_t word) const {
        const std::uint64_t x = word ^ m_pattern;
        return (((x & kLow) + kLow) | x) & kHigh;
    }

    static const std::uint8_t* FirstHit(const std::uint8_t* p, std::uint64_t f0, std::uint64_t f1,
                                        std::uint64_t f2, std::uint64_t f3) {
        if (f0 != 0) return p + std::countr_zero(f0) / 8;
        if (f1 != 0) return p + 8 + std::countr_zero(f1) / 8;
        if (f2 != 0) return p + 16 + std::countr_zero(f2) / 8;
        return p + 24 + std::countr_zero(f3) / 8;
    }

    std::uint64_t m_bias;
    std::uint64_t m_pattern;
};

#if defined(__SSE2__)
class RowScanSse2 {
public:
    explicit RowScanSse2(std::uint8_t mark) : m_mark(_mm_set1_epi8(static_cast<char>(mark))) {}

    const std::uint8_t* NextBlocked(const std::uint8_t* p) const {
        for (;; p += 32) {
            const std::uint32_t hits = Blocked(p) | Blocked(p + 16) << 16;
            if (hits != 0) {
                return p + std::countr_zero(hits);
            }
        }
    }

    const std::uint8_t* PrevBlocked(const std::uint8_t* p) const {
        for (;; p -= 32) {
            const std::uint32_t hits = Blocked(p - 31) | Blocked(p - 15) << 16;
            if (hits != 0) {
                return p - std::countl_zero(hits);
            }
        }
    }

    const std::uint8_t* NextFillable(const std::uint8_t* p, const std::uint8_t* last) const {
        for (; p <= last; p += 32) {
            const std::uint32_t hits = ~(Blocked(p) | Blocked(p + 16) << 16);
            if (hits != 0) {
                return p + std::countr_zero(hits);
            }
        }
        return p;
    }

    const std::uint8_t* NextMarked(const std::uint8_t* p, const std::uint8_t* last) const {
        for (; p <= last; p += 32) {
            const std::uint32_t hits = Marked(p) | Marked(p + 16) << 16;
            if (hits != 0) {
                return p + std::countr_zero(hits);
            }
        }
        return p;
    }

    const std::uint8_t* NextUnmarked(const std::uint8_t* p) const {
        for (;; p += 32) {
            const std::uint32_t hits = ~(Marked(p) | Marked(p + 16) << 16);
            if (hits != 0) {
                return p + std::countr_zero(hits);
            }
        }
    }

private:
    static __m128i Load(const std::uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }

    // Bit i set when byte i of the 16 at p is at or above the mark (unsigned).
    std::uint32_t Blocked(const std::uint8_t* p) const {
        const __m128i v = Load(p);
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(v, m_mark), v)));
    }

    // Bit i set when byte i of the 16 at p equals the mark.
    std::uint32_t Marked(const std::uint8_t* p) const {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load(p), m_mark)));
    }

    __m128i m_mark;
};

using RowScan = RowScanSse2;
#else
using RowScan = RowScanWords;
#endif

}  // namespace TelvaDrawing
