#pragma once

#include <cstddef>

// Counts every heap byte of the program, C and C++, libpng's and libjpeg's included: the
// benchmark replaces malloc and its relatives with ones that forward to the C library and
// keep a running total and its peak.
namespace bench {

class AllocationCounter {
public:
    // Bytes held now.
    static std::size_t Current();
    // Starts a new peak at the bytes held now.
    static void ResetPeak();
    // The most bytes held since the last ResetPeak.
    static std::size_t Peak();
};

}  // namespace bench
