#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace engine::render {
class Mesh;
}

namespace engine::ui {

// One vertex of a user-interface mesh: a position in the graphic's local coordinates (canvas
// units, pivot at (0, 0)), a color and a texture coordinate.
struct UIVertex {
    core::Vector3 position;
    core::Color32 color{255, 255, 255, 255};
    core::Vector2 uv0;
};

// Collects the vertices and triangles a graphic builds in OnPopulateMesh and writes them into
// its mesh. Reused between rebuilds, so its storage grows once and stays.
class VertexHelper {
public:
    void Clear();
    int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_indices.size()); }

    void AddVert(core::Vector3 position, core::Color32 color, core::Vector2 uv0);
    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    // Indices into the vertices added so far; checked when the mesh is filled.
    void AddTriangle(int i0, int i1, int i2);
    // Four vertices in order around the quad and the triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(std::span<const UIVertex, 4> quad);

    // Reads or replaces vertex i; an index outside 0..currentVertCount()-1 is ignored.
    void PopulateUIVertex(UIVertex& vertex, int i) const;
    void SetUIVertex(const UIVertex& vertex, int i);

    std::span<const UIVertex> vertices() const { return m_vertices; }
    std::span<const int> indices() const { return m_indices; }

    // Replaces the mesh's content with these vertices and triangles. When a triangle points past
    // the vertices the error is logged and the mesh is left empty.
    void FillMesh(render::Mesh& mesh) const;

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace engine::ui
