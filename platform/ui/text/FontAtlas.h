#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/core/Math.h"
#include "platform/render/RectInt.h"

namespace engine::render {
class Texture2D;
}

namespace engine::ui {

// The texture a font's glyphs are drawn from: white pixels whose alpha is the glyph's coverage,
// packed in shelves from the bottom row up. It starts small and doubles when full (up to
// kMaxSize); a full atlas at the largest size is cleared and filled again. Both change the
// generation, since texture coordinates handed out before no longer hold. A solid opaque block
// at (0, 0) serves underlines. Main thread only.
class FontAtlas {
public:
    static constexpr int kInitialSize = 256;
    static constexpr int kMaxSize = 2048;
    // Transparent pixels kept around each glyph so bilinear sampling never picks up a neighbour.
    static constexpr int kPadding = 1;

    FontAtlas(int initialSize = kInitialSize, int maxSize = kMaxSize);
    ~FontAtlas();

    const std::shared_ptr<render::Texture2D>& texture() const { return m_texture; }
    std::uint64_t generation() const { return m_generation; }
    // Changes only when the atlas was cleared: pixel rectangles handed out before are gone.
    // (Growing keeps every glyph's pixels where they were.)
    std::uint64_t clearCount() const { return m_clearCount; }

    // Copies a width x height coverage bitmap (row 0 the top row, `pitch` bytes per row) into
    // free space and returns where it went (bottom-left corner, y up), or nothing when it cannot
    // fit even into an empty atlas of the largest size. May grow or clear the atlas first:
    // compare generation() before and after.
    std::optional<render::RectInt> Add(int width, int height,
                                       std::span<const std::uint8_t> coverage, int pitch);
    // Texture coordinates of a pixel rectangle of the atlas at its current size.
    core::Rect ToUV(const render::RectInt& pixels) const;
    // Texture coordinates inside the solid block.
    core::Rect SolidUV() const;

private:
    std::optional<render::RectInt> Place(int width, int height);
    void Grow();
    void Reset(int width, int height);

    std::shared_ptr<render::Texture2D> m_texture;
    int m_maxSize;
    std::uint64_t m_generation = 0;
    std::uint64_t m_clearCount = 0;
    int m_shelfX = 0;       // next free x on the current shelf
    int m_shelfY = 0;       // bottom of the current shelf
    int m_shelfHeight = 0;  // tallest glyph on the current shelf
};

}  // namespace engine::ui
