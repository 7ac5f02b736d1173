/*
 * Replaces the program's malloc family with versions that forward to glibc and then adjust two
 * shared atomics, the running total and its peak. Blocks are measured with malloc_usable_size,
 * which may exceed the request, so a block leaves the total by the same figure it entered with. A
 * caller measures a stretch of work by calling ResetPeak, doing the work, then reading Peak.
 */
#include "AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

// glibc's own entry points, which the replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::size_t> g_current{0};
std::atomic<std::size_t> g_peak{0};

void Added(void* pointer) {
    if (pointer == nullptr) return;
    const std::size_t now =
        g_current.fetch_add(malloc_usable_size(pointer)) + malloc_usable_size(pointer);
    std::size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has recorded one at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void Removed(void* pointer) {
    if (pointer != nullptr) g_current.fetch_sub(malloc_usable_size(pointer));
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    void* pointer = __libc_malloc(size);
    Added(pointer);
    return pointer;
}

void* calloc(std::size_t count, std::size_t size) {
    void* pointer = __libc_calloc(count, size);
    Added(pointer);
    return pointer;
}

void* realloc(void* pointer, std::size_t size) {
    // The old block's size must be read before the call, which may free it.
    Removed(pointer);
    void* moved = __libc_realloc(pointer, size);
    // A failed realloc leaves the old block in place.
    Added(moved != nullptr || size == 0 ? moved : pointer);
    return moved;
}

void free(void* pointer) {
    // The size can only be read while the block is still allocated.
    Removed(pointer);
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size) {
    void* pointer = __libc_memalign(alignment, size);
    Added(pointer);
    return pointer;
}

// Counting happens inside memalign; adding here too would count the block twice.
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* pointer = memalign(alignment, size);
    if (pointer == nullptr) return ENOMEM;
    *out = pointer;
    return 0;
}

}  // extern "C"

namespace bench {

std::size_t AllocationCounter::Current() { return g_current.load(); }

void AllocationCounter::ResetPeak() { g_peak.store(g_current.load()); }

std::size_t AllocationCounter::Peak() { return g_peak.load(); }

}  // namespace bench
