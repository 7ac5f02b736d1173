#include "drawing_lib/MaskPixels.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// Anonymous mappings are the way to get pages that are zero without being cleared. The browser
// build has no such pages (its heap is one linear memory), so it keeps to calloc.
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define TELVA_DRAWING_MAPS_MASKS 1
#else
#define TELVA_DRAWING_MAPS_MASKS 0
#endif

namespace TelvaDrawing {

namespace {

std::size_t BytesFor(std::size_t count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(Color32)) {
        throw std::bad_alloc();
    }
    return count * sizeof(Color32);
}

}  // namespace

MaskPixels::MaskPixels(Color32* pixels, std::size_t count, Source source)
    : m_pixels(pixels, Release{source, count * sizeof(Color32)}), m_size(count) {}

MaskPixels MaskPixels::Zeroed(std::size_t count) {
    const std::size_t bytes = BytesFor(count);
    if (count == 0) {
        return {};
    }
#if TELVA_DRAWING_MAPS_MASKS
    // calloc alone does not do this: once a mask of this size has been freed, the C library
    // keeps such blocks on its heap and clears them with a full memset on the next calloc.
    if (bytes >= kMapBytes) {
        void* pages =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            throw std::bad_alloc();
        }
        return {static_cast<Color32*>(pages), count, Source::Mapped};
    }
#endif
    void* pixels = std::calloc(count, sizeof(Color32));
    if (pixels == nullptr) {
        throw std::bad_alloc();
    }
    return {static_cast<Color32*>(pixels), count, Source::Heap};
}

MaskPixels MaskPixels::Uninitialized(std::size_t count) {
    const std::size_t bytes = BytesFor(count);
    if (count == 0) {
        return {};
    }
    void* pixels = std::malloc(bytes);
    if (pixels == nullptr) {
        throw std::bad_alloc();
    }
    return {static_cast<Color32*>(pixels), count, Source::Heap};
}

void MaskPixels::Release::operator()(Color32* pixels) const noexcept {
#if TELVA_DRAWING_MAPS_MASKS
    if (source == Source::Mapped) {
        munmap(pixels, bytes);
        return;
    }
#endif
    std::free(pixels);
}

bool MaskPixels::Equal(const Color32* a, std::size_t aCount, const Color32* b, std::size_t bCount) {
    return aCount == bCount && (aCount == 0 || std::memcmp(a, b, aCount * sizeof(Color32)) == 0);
}

}  // namespace TelvaDrawing
