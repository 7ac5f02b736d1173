#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "color_by_number/ShapesData.h"
#include "platform/ui/RawImage.h"

namespace colorwood::bynumber {

// One layer of the by-number board: the level's shapes as one vertex-colored mesh over the
// graphic's rectangle, picture pixels mapped linearly onto it. The board stacks three:
// - the base picture (AddBackground): a black area, white empty shapes, palette-colored
//   filled ones, so the gaps between shapes stay black;
// - the special layer (isSpecial): its texture, spread once over the picture, shown only
//   inside filled shapes;
// - the highlight layer (isHighlight, ZoneEffect): the empty shapes of the selected number
//   marked with its pattern texture (or grey without one).
// The board holds the level and flips shapes' Colored flags; it then calls set() (all shapes
// changed) or RecolorShape (one shape changed), and the mesh follows on the next draw.
class CustomImage : public engine::ui::RawImage {
public:
    bool AddBackground = false;
    bool isHighlight = false;
    bool isSpecial = false;
    bool ZoneEffect = false;
    // The selected color index; set by the board, followed by set().
    std::int32_t SelectedIndex = 0;

    // Sets the four switches; a highlight without the zone effect drops the texture.
    void Setup(bool BlackBackground, bool Highlight, bool special, bool zone);

    // The level drawn; null or empty draws nothing. Shared with the board, which owns it.
    void SetLevel(std::shared_ptr<const ShapesData> level);
    const std::shared_ptr<const ShapesData>& level() const { return m_level; }

    // Rebuild the whole mesh before the next draw.
    void set() { SetVerticesDirty(); }

    // After one shape's Colored flag changed: rewrites that shape's vertex colors and texture
    // coordinates in the mesh already built, instead of rebuilding every shape. Falls back to
    // set() when no mesh matching the level has been built yet.
    void RecolorShape(int shapeIndex);

    // Texture coordinates of a point in rectangle units: (p.x / W * uvRect.width,
    // p.y / H * uvRect.height), so the texture repeats as the UV rectangle says.
    engine::core::Vector2 GetUV(engine::core::Vector2 point) const;

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    // Color and texture coordinates of a vertex of shape at local position local.
    void VertexLook(const Shape& shape, engine::core::Vector2 picture, engine::core::Color32& color,
                    engine::core::Vector2& uv) const;

    std::shared_ptr<const ShapesData> m_level;
    // Where each shape's vertices start in the built mesh; empty when nothing was built.
    std::vector<int> m_firstVertex;
    const ShapesData* m_builtFor = nullptr;
};

}  // namespace colorwood::bynumber
