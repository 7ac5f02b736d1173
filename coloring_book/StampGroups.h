#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::render {
class Texture2D;
}  // namespace engine::render

namespace colorwood {

// The picture's groups of four pixels (group g: the pixels of index 4g to 4g + 3), by what a
// stamp of an opaque plain color does with them, so that the stamp reads one byte for a group
// instead of sixteen of region mask and sixteen of line art:
//   Clean    all four in the region, on white paper: the color, stored or blended;
//   Ink      all four in the region, some under line art: the color times the line art;
//   Outside  all four out of the region (their mask bytes all 0): nothing;
//   Mixed    partly in the region, or past the picture's last pixel: pixel by pixel.
// A row's groups are worked out the first time a stamp reaches it, and kept while the mask,
// the line art and the picture's size stay (a texture's Version changes whenever its pixels
// are published). Main thread only.
class StampGroups {
public:
    enum Kind : std::uint8_t { Mixed, Clean, Ink, Outside };

    // Follows the region mask and the line art (null: the whole picture is region, the paper
    // white everywhere) of a width x height picture, both of that size: every row is forgotten
    // when either texture, its Version or the size differs from the last call's.
    void Follow(const std::shared_ptr<engine::render::Texture2D>& mask,
                const std::shared_ptr<engine::render::Texture2D>& line, int width, int height);

    // Every group's kind, by group, those holding pixels of row y (0 <= y < height) worked out.
    const Kind* Row(int y) {
        if (!m_known[static_cast<std::size_t>(y)]) Work(y);
        return m_kinds.data();
    }

private:
    // One followed texture: which (by owner, so that a new texture at a freed one's address is
    // never taken for it) and at what Version.
    struct Followed {
        std::weak_ptr<engine::render::Texture2D> texture;
        bool present = false;
        std::uint64_t version = 0;
        bool Same(const std::shared_ptr<engine::render::Texture2D>& other) const;
        void Take(const std::shared_ptr<engine::render::Texture2D>& other);
    };
    void Work(int y);

    Followed m_mask;
    Followed m_line;
    int m_width = 0;
    int m_height = 0;
    std::vector<Kind> m_kinds;
    std::vector<bool> m_known;  // by row
};

}  // namespace colorwood
