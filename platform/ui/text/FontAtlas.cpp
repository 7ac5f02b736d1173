/*
 * Packs glyph coverage bitmaps into one square texture, left to right along shelves that stack
 * upwards. Add tries Place first, then doubles the texture with Grow until the glyph fits or the
 * size limit is reached, and finally empties it with Reset and tries once more. The shelf fields
 * describe the free space for the current texture, so Reset must set them along with the pixels,
 * while Grow can leave them alone. A pixel rectangle survives growth but its texture coordinates
 * do not, so callers convert with ToUV again after the generation changes.
 */
#include "platform/ui/text/FontAtlas.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

namespace engine::ui {
namespace {

constexpr int kSolidSize = 4;
// White even where transparent: bilinear filtering blends colour as well as alpha, and a dark
// colour here would darken glyph edges. Add also relies on it, since it writes alpha only.
constexpr core::Color32 kEmpty{255, 255, 255, 0};

}  // namespace

FontAtlas::FontAtlas(int initialSize, int maxSize)
    : m_texture(std::make_shared<render::Texture2D>(std::clamp(initialSize, 8, maxSize),
                                                    std::clamp(initialSize, 8, maxSize))),
      m_maxSize(std::max(maxSize, 8)) {
    m_texture->name = "Font Texture";
    m_texture->filterMode = render::FilterMode::Bilinear;
    Reset(m_texture->width(), m_texture->height());
    // Reset counted the initial fill as a clear; both counters start from zero for callers.
    m_generation = 0;
    m_clearCount = 0;
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::Reset(int width, int height) {
    if (m_texture->width() != width || m_texture->height() != height) {
        m_texture->Reinitialize(width, height);
    }
    m_texture->Fill(kEmpty);
    auto pixels = m_texture->Pixels();
    for (int y = 0; y < kSolidSize; ++y) {
        for (int x = 0; x < kSolidSize; ++x) pixels[x + y * width].a = 255;
    }
    // The first shelf starts beside the solid block, so no glyph overwrites it. A first glyph of
    // 10 x 12 takes a 12 x 14 box and lands at (5, 1).
    m_shelfX = kSolidSize;
    m_shelfY = 0;
    m_shelfHeight = kSolidSize;
    ++m_generation;
    ++m_clearCount;
    m_texture->Apply();
}

void FontAtlas::Grow() {
    const int oldWidth = m_texture->width();
    const int oldHeight = m_texture->height();
    // The pixels are copied out before the texture is resized, then put back row by row because
    // the row length changes: row 3 starts at index 768 when 256 wide and at 1536 when 512 wide.
    std::vector<core::Color32> old(m_texture->Pixels().begin(), m_texture->Pixels().end());
    const int width = std::min(oldWidth * 2, m_maxSize);
    const int height = std::min(oldHeight * 2, m_maxSize);
    m_texture->Reinitialize(width, height);
    m_texture->Fill(kEmpty);
    auto pixels = m_texture->Pixels();
    for (int y = 0; y < oldHeight; ++y) {
        std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(y) * oldWidth, oldWidth,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    ++m_generation;
    m_texture->Apply();
}

std::optional<render::RectInt> FontAtlas::Place(int width, int height) {
    const int boxWidth = width + 2 * kPadding;
    const int boxHeight = height + 2 * kPadding;
    // Closing a shelf is kept even if the placement then fails. A retry after Grow continues from
    // the new, empty shelf.
    if (m_shelfX + boxWidth > m_texture->width()) {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfX + boxWidth > m_texture->width() || m_shelfY + boxHeight > m_texture->height()) {
        return std::nullopt;
    }
    const render::RectInt placed{m_shelfX + kPadding, m_shelfY + kPadding, width, height};
    m_shelfX += boxWidth;
    m_shelfHeight = std::max(m_shelfHeight, boxHeight);
    return placed;
}

std::optional<render::RectInt> FontAtlas::Add(int width, int height,
                                              std::span<const std::uint8_t> coverage, int pitch) {
    // The last row needs only its width, not a full pitch: width 10, pitch 16 and height 3 need 42
    // bytes.
    if (width <= 0 || height <= 0 || pitch < width ||
        coverage.size() < static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height - 1) +
                              static_cast<std::size_t>(width)) {
        return std::nullopt;
    }
    if (width + 2 * kPadding > m_maxSize || height + 2 * kPadding > m_maxSize) {
        return std::nullopt;
    }
    auto placed = Place(width, height);
    // Testing the width alone is enough, as both sides start equal and double under the same
    // limit.
    while (!placed && m_texture->width() < m_maxSize) {
        Grow();
        placed = Place(width, height);
    }
    if (!placed) {
        core::Log::Info("Font atlas full: cleared and filled again");
        Reset(m_texture->width(), m_texture->height());
        placed = Place(width, height);
        // A box close to the full texture size can still fail here, because the solid block
        // occupies a corner. The atlas has been cleared by then, so the generation changes even
        // though nothing is returned.
        if (!placed) return std::nullopt;
    }
    const int atlasWidth = m_texture->width();
    auto pixels = m_texture->Pixels();
    for (int row = 0; row < height; ++row) {
        // Bitmaps come top row first; the atlas keeps row 0 at the bottom.
        const int y = placed->y + height - 1 - row;
        const std::uint8_t* source = coverage.data() + static_cast<std::size_t>(row) * pitch;
        core::Color32* dest =
            pixels.data() + static_cast<std::ptrdiff_t>(y) * atlasWidth + placed->x;
        for (int x = 0; x < width; ++x) dest[x].a = source[x];
    }
    m_texture->Apply();
    return placed;
}

core::Rect FontAtlas::ToUV(const render::RectInt& pixels) const {
    const float w = static_cast<float>(m_texture->width());
    const float h = static_cast<float>(m_texture->height());
    return {pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h};
}

core::Rect FontAtlas::SolidUV() const {
    // The inner part of the block: bilinear samples there only see opaque pixels.
    return ToUV({1, 1, kSolidSize - 2, kSolidSize - 2});
}

}  // namespace engine::ui
