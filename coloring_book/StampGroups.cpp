/*
 * Sorts a picture's pixels, four at a time, by what the region mask and line art hold there, so
 * that a stamp can treat a whole group alike. Follow comes first and sizes the tables; Row then
 * calls Work for a row not yet known. Groups run on across row ends, so neighbouring rows may
 * share one.
 */
#include "coloring_book/StampGroups.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::Color32;
using engine::render::Texture2D;

bool StampGroups::Followed::Same(const std::shared_ptr<Texture2D>& other) const {
    if (!other) return !present;
    // Neither owner ordering before the other means the same owner, even if the followed texture
    // has since been freed.
    return present && !texture.owner_before(other) && !other.owner_before(texture) && version == other->Version();
}

void StampGroups::Followed::Take(const std::shared_ptr<Texture2D>& other) {
    texture = other;
    present = other != nullptr;
    version = other ? other->Version() : 0;
}

void StampGroups::Follow(const std::shared_ptr<Texture2D>& mask, const std::shared_ptr<Texture2D>& line, int width,
                         int height) {
    if (m_mask.Same(mask) && m_line.Same(line) && m_width == width && m_height == height) return;
    m_mask.Take(mask);
    m_line.Take(line);
    m_width = width;
    m_height = height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_kinds.resize((pixels + 3) / 4);
    // Old kinds stay in m_kinds, so only these flags tell which rows' groups are current.
    m_known.assign(static_cast<std::size_t>(height), false);
}

void StampGroups::Work(int y) {
    m_known[static_cast<std::size_t>(y)] = true;
    const std::size_t w = static_cast<std::size_t>(m_width);
    const std::size_t pixels = w * static_cast<std::size_t>(m_height);
    // Both alive: the stamp that asks for the row has just followed them.
    const std::shared_ptr<Texture2D> maskTexture = m_mask.texture.lock();
    const std::shared_ptr<Texture2D> lineTexture = m_line.texture.lock();
    const Color32* mask = maskTexture ? maskTexture->Pixels().data() : nullptr;
    const Color32* line = lineTexture ? lineTexture->Pixels().data() : nullptr;
    // Four pixels' bytes ANDed (all 255: all white) and ORed (0: all clear).
    auto all = [](const Color32* p) {
        std::uint64_t bits[2];
        std::memcpy(bits, p, sizeof bits);
        return bits[0] & bits[1];
    };
    auto any = [](const Color32* p) {
        std::uint64_t bits[2];
        std::memcpy(bits, p, sizeof bits);
        return bits[0] | bits[1];
    };
    constexpr std::uint64_t kWhite = ~std::uint64_t{0};
    // Rounds the row's end up to whole groups: at width 10, row 1 holds pixels 10 to 19 and takes
    // groups 2 to 4, group 2 also holding row 0's last two.
    const std::size_t last = std::min((static_cast<std::size_t>(y) + 1) * w + 3, pixels + 3) / 4;
    for (std::size_t g = static_cast<std::size_t>(y) * w / 4; g < last; ++g) {
        const std::size_t at = g * 4;
        // Reading four pixels here would run past the end of the textures.
        if (at + 4 > pixels) {
            m_kinds[g] = Mixed;
        } else if (mask && all(mask + at) != kWhite) {
            m_kinds[g] = any(mask + at) == 0 ? Outside : Mixed;
        } else {
            m_kinds[g] = line && all(line + at) != kWhite ? Ink : Clean;
        }
    }
}

}  // namespace colorwood
