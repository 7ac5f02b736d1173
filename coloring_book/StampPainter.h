#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "coloring_book/StampGroups.h"
#include "coloring_book/StampShapes.h"
#include "platform/core/Math.h"
#include "platform/render/RectInt.h"

namespace engine::render {
class Material;
class Texture2D;
}  // namespace engine::render

namespace colorwood {

// The brush's and the pattern tool's round stamps, drawn straight into the child's picture the
// way the paint material (PaintShader) draws them, without a fragment per pixel: only the rows
// of the stamp's circle inside the region's box; a plain color from the stamp's shape
// (StampShapes), four pixels at a time by the group's kind (StampGroups: whole region on white
// paper stored or blended together, under line art blended with the color times the line art,
// empty region skipped); glitter and pattern textures stepped along the row
// with the brush's coverage worked out row by row; the region mask and the line art read as
// bytes; integer blending.
//
// A stamp's corner is placed on the nearest eighth of a pixel (at most 1/16 of a pixel from
// where it was asked, which no eye can see), so that a stroke's stamps share 64 shapes. Its
// pixels are then the paint shader's at each pixel centre of the square so placed. The
// rasterizer's draw of the same stamp quad interpolates the quad's texture coordinate a little
// differently, so on the soft rim the two may differ by a rounding step (tested). The
// settings it reads from the material are worked out again only when the material changes
// (Material::version), so a stroke of stamps looks nothing up, and after its first stamp of a
// size allocates nothing. One per PaintCanvas; main thread only.
class StampPainter {
public:
    // Draws a round stamp of side `size` pixels centred at picture position (x, y) (its corner
    // snapped, StampShapes::Snap) into picture, only inside box, as the paint material `paint`
    // would, with the mask and line art pixels it last published (Texture2D::Apply). Returns false, having drawn
    // nothing, when paint holds a setting this path does not draw (a sticker, an offset, a
    // mask or line art of another size, another shader or blending); the caller then draws
    // the stamp quad through the rasterizer.
    bool Stamp(const engine::render::Material& paint, engine::render::Texture2D& picture, float x, float y, float size,
               engine::render::RectInt box);

private:
    enum class Source { None, Colors, Glitter, Pattern };
    // What the material says, for one picture size.
    struct Settings {
        Source source = Source::None;
        int width = 0;
        int height = 0;
        engine::core::Color color;
        std::shared_ptr<engine::render::Texture2D> mask;     // null: painting everywhere
        std::shared_ptr<engine::render::Texture2D> outline;  // null: no line art
        std::shared_ptr<engine::render::Texture2D> tile;     // the glitter or the pattern
        std::int64_t cu = 0, su = 0;                         // the glitter's frame
        // Plain color and glitter: the paint's channels by line-art level ([level][c]),
        // for line-art white, by glitter level.
        std::array<std::array<std::uint8_t, 3>, 256> byLine{};
        std::array<engine::core::Color, 256> glitter{};
        std::array<std::array<std::uint8_t, 3>, 256> glitterOnWhite{};
    };
    bool Refresh(const engine::render::Material& paint, int width, int height);
    struct RowPainter;

    const engine::render::Material* m_material = nullptr;
    std::uint64_t m_version = 0;
    Settings m_settings;
    // The squared distance across of every column of the stamp, the coverage of the round
    // brush along the current row (glitter and patterns) and the plain color's shapes.
    std::vector<float> m_across;
    std::vector<float> m_coverage;
    StampShapes m_shapes;
    StampGroups m_groups;
};

}  // namespace colorwood
