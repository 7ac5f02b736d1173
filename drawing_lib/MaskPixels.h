#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "drawing_lib/Types.h"

namespace TelvaDrawing {

// The pixels of one region mask: a W·H RGBA array that the caller of a fill owns and may keep,
// change or drop. It is move-only, like the unique memory it holds.
//
// A mask of a small region on a large page is almost all (0, 0, 0, 0), so a zeroed mask is
// taken straight from the operating system where it can be: its pages read as zero without
// anyone clearing them, and only the pages a fill writes cost anything. See Zeroed.
class MaskPixels {
public:
    using value_type = Color32;
    using iterator = Color32*;
    using const_iterator = const Color32*;

    MaskPixels() = default;
    // A moved-from mask is empty: no pixels and size 0.
    MaskPixels(MaskPixels&& other) noexcept
        : m_pixels(std::move(other.m_pixels)), m_size(std::exchange(other.m_size, 0)) {}
    MaskPixels& operator=(MaskPixels&& other) noexcept {
        m_pixels = std::move(other.m_pixels);
        m_size = std::exchange(other.m_size, 0);
        return *this;
    }

    // `count` pixels, all (0, 0, 0, 0). Large masks (at least kMapBytes) are fresh zero pages
    // from the system, so this costs microseconds whatever the size, and each 4 KiB page costs
    // a page fault when it is first written or read. Smaller ones come from calloc.
    // Throws std::bad_alloc when the memory cannot be had.
    static MaskPixels Zeroed(std::size_t count);

    // `count` pixels whose values are unspecified: the caller writes every one of them. For a
    // mask that will be mostly written, reused heap memory is much cheaper than fresh pages.
    // Throws std::bad_alloc when the memory cannot be had.
    static MaskPixels Uninitialized(std::size_t count);

    Color32* data() { return m_pixels.get(); }
    const Color32* data() const { return m_pixels.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Pixel `index` (x + y·W); the index must be below size().
    Color32& operator[](std::size_t index) { return m_pixels[index]; }
    const Color32& operator[](std::size_t index) const { return m_pixels[index]; }

    Color32* begin() { return data(); }
    Color32* end() { return data() + m_size; }
    const Color32* begin() const { return data(); }
    const Color32* end() const { return data() + m_size; }

    operator std::span<Color32>() { return {data(), m_size}; }
    operator std::span<const Color32>() const { return {data(), m_size}; }

    // A copy as a plain array, for callers that want one.
    std::vector<Color32> ToVector() const { return {begin(), end()}; }

    // Same size and the same pixels.
    friend bool operator==(const MaskPixels& a, const MaskPixels& b) {
        return Equal(a.data(), a.size(), b.data(), b.size());
    }
    friend bool operator==(const MaskPixels& a, const std::vector<Color32>& b) {
        return Equal(a.data(), a.size(), b.data(), b.size());
    }

    // Masks of at least this many bytes are mapped from the system by Zeroed.
    static constexpr std::size_t kMapBytes = std::size_t{256} * 1024;

private:
    enum class Source { Heap, Mapped };

    // Gives the memory back the way it was obtained.
    struct Release {
        Release() noexcept : source(Source::Heap), bytes(0) {}
        Release(Source from, std::size_t size) noexcept : source(from), bytes(size) {}
        void operator()(Color32* pixels) const noexcept;

        Source source;
        std::size_t bytes;
    };

    MaskPixels(Color32* pixels, std::size_t count, Source source);
    static bool Equal(const Color32* a, std::size_t aCount, const Color32* b, std::size_t bCount);

    std::unique_ptr<Color32[], Release> m_pixels;
    std::size_t m_size = 0;
};

}  // namespace TelvaDrawing
