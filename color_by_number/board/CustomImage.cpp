/*
 * Builds one board layer as a single mesh and can repaint one shape of it in place. OnPopulateMesh
 * places the vertices and notes in m_firstVertex where each shape starts; RecolorShape overwrites
 * colors and texture coordinates from that start. Both ask VertexLook for the appearance, so a
 * repainted shape looks the same as after a full rebuild. Shape state is read at the time of the
 * call, so Colored and SelectedIndex must be changed before a repaint is requested.
 */
#include "color_by_number/board/CustomImage.h"

#include "color_by_number/board/BoardMapping.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VertexHelper.h"

namespace colorwood::bynumber {

using engine::core::Color;
using engine::core::Color32;
using engine::core::Vector2;

void CustomImage::Setup(bool BlackBackground, bool Highlight, bool special, bool zone) {
    AddBackground = BlackBackground;
    isHighlight = Highlight;
    isSpecial = special;
    ZoneEffect = zone;
    // A plain highlight is flat grey and needs no texture. A later Setup with the zone effect does
    // not bring the dropped texture back.
    if (Highlight && !zone) SetTexture(nullptr);
    set();
}

void CustomImage::SetLevel(std::shared_ptr<const ShapesData> level) {
    m_level = std::move(level);
    set();
}

Vector2 CustomImage::GetUV(Vector2 point) const {
    const engine::core::Rect r = rectTransform()->rect();
    const engine::core::Rect uv = uvRect();
    // An empty rectangle would divide by zero. Otherwise, with width 200 and a UV width of 4, x =
    // 50 gives 1.0, one full repeat; the UV rectangle's own offset is not added.
    if (r.width == 0.0f || r.height == 0.0f) return {};
    return {point.x / r.width * uv.width, point.y / r.height * uv.height};
}

void CustomImage::VertexLook(const Shape& shape, Vector2 picture, Color32& color,
                             Vector2& uv) const {
    const engine::core::Rect r = rectTransform()->rect();
    const bool hasTexture = texture() != nullptr;
    uv = {};
    if (isHighlight) {
        if (shape.colorIndex != SelectedIndex || shape.Colored) {
            // Shapes that are not marked become transparent instead of being left out, so the
            // vertex layout is the same for every selection and can be edited in place.
            color = Color32{0, 0, 0, 0};
        } else if (ZoneEffect && hasTexture) {
            color = Color32::FromColor(this->color());
            // Tiles the pattern in rectangle units from the rectangle's corner.
            const BoardMapping mapping(*m_level, {r.width, r.height}, rectTransform()->pivot());
            const Vector2 local = mapping.ToLocal(picture.x, picture.y);
            uv = GetUV({local.x + r.width / 2.0f, local.y + r.height / 2.0f});
        } else {
            color = Color32::FromColor(Color{0.8f, 0.8f, 0.8f, 1.0f});
        }
        return;
    }
    if (isSpecial) {
        if (shape.Colored && hasTexture) {
            color = Color32{255, 255, 255, 255};
            // GetUV divides by the rectangle size again, so the result depends only on the place
            // in the picture: x = 128 of 256 with UV width 1 gives 0.5 at any board size.
            uv = GetUV({picture.x / float(m_level->imageWidth) * r.width,
                        picture.y / float(m_level->imageHeight) * r.height});
        } else {
            color = Color32{0, 0, 0, 0};
        }
        return;
    }
    // A colored shape whose index is negative or past the palette stays white instead of reading
    // outside the list.
    const bool filled = shape.Colored && shape.colorIndex >= 0 &&
                        std::size_t(shape.colorIndex) < m_level->colors.size();
    color = Color32::FromColor(filled ? m_level->colors[std::size_t(shape.colorIndex)]
                                      : Color::White());
}

void CustomImage::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    vh.Clear();
    m_firstVertex.clear();
    // Reset before the early returns, so RecolorShape cannot take an empty mesh for a finished
    // one.
    m_builtFor = nullptr;
    if (!isActiveAndEnabled() || !m_level || m_level->shapes.empty()) return;
    if (m_level->imageWidth <= 0 || m_level->imageHeight <= 0) return;
    const engine::core::Rect r = rectTransform()->rect();
    const Vector2 pivot = rectTransform()->pivot();
    const BoardMapping mapping(*m_level, {r.width, r.height}, pivot);

    int base = 0;
    if (AddBackground) {
        // Local coordinates have their origin at the pivot: with width 100 and pivot 0.5 the
        // background runs from -50 to 50.
        const Vector2 offset{pivot.x * r.width, pivot.y * r.height};
        const Color32 black{0, 0, 0, 255};
        for (const Vector2 corner : {Vector2{0, 0}, Vector2{0, r.height}, Vector2{r.width, r.height},
                                     Vector2{r.width, 0}}) {
            vh.AddVert({corner.x - offset.x, corner.y - offset.y, 0.0f}, black, {});
        }
        vh.AddTriangle(0, 1, 2);
        vh.AddTriangle(0, 2, 3);
        // The background holds vertices 0 to 3, so shapes start at 4. Its triangles also come
        // first, which puts it beneath them.
        base = 4;
    }
    m_firstVertex.reserve(m_level->shapes.size());
    for (const Shape& shape : m_level->shapes) {
        m_firstVertex.push_back(base);
        const int vertexCount = int(shape.vertices.size());
        for (const Vector2 v : shape.vertices) {
            // Vertices are stored relative to the shape's bounds; adding the minimum corner gives
            // the picture position.
            const Vector2 picture{v.x + float(shape.bounds.minX), v.y + float(shape.bounds.minY)};
            Color32 color;
            Vector2 uv;
            VertexLook(shape, picture, color, uv);
            const Vector2 local = mapping.ToLocal(picture.x, picture.y);
            vh.AddVert({local.x, local.y, 0.0f}, color, uv);
        }
        // Rounds down to whole triangles, so 7 indices are read as 6 and the loop never runs past
        // the end.
        const std::size_t count = shape.triangles.size() / 3 * 3;
        for (std::size_t i = 0; i < count; i += 3) {
            const int t0 = shape.triangles[i], t1 = shape.triangles[i + 1],
                      t2 = shape.triangles[i + 2];
            // The board refuses levels with such indices; a stray one is skipped, not drawn.
            if (t0 >= vertexCount || t1 >= vertexCount || t2 >= vertexCount) continue;
            vh.AddTriangle(base + t0, base + t1, base + t2);
        }
        // Advances by all vertices, used by a triangle or not, because every one was added to the
        // mesh.
        base += vertexCount;
    }
    m_builtFor = m_level.get();
}

void CustomImage::RecolorShape(int shapeIndex) {
    if (!m_level || shapeIndex < 0 || std::size_t(shapeIndex) >= m_level->shapes.size()) return;
    // If a rebuild is already due, or the ranges belong to another level, an in-place edit could
    // hit the wrong vertices.
    if (verticesDirty() || m_builtFor != m_level.get() ||
        m_firstVertex.size() != m_level->shapes.size()) {
        set();
        return;
    }
    const Shape& shape = m_level->shapes[std::size_t(shapeIndex)];
    const int first = m_firstVertex[std::size_t(shapeIndex)];
    std::vector<Color32> colors(shape.vertices.size());
    std::vector<Vector2> uvs(shape.vertices.size());
    for (std::size_t i = 0; i < shape.vertices.size(); ++i) {
        const Vector2 v = shape.vertices[i];
        VertexLook(shape, {v.x + float(shape.bounds.minX), v.y + float(shape.bounds.minY)},
                   colors[i], uvs[i]);
    }
    // If either write fails the shape may be half updated, so the whole mesh is rebuilt.
    if (!EditBuiltMesh().SetColorsAt(first, colors) || !EditBuiltMesh().SetUVsAt(first, uvs)) {
        set();
    }
}

}  // namespace colorwood::bynumber
