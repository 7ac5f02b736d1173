/*
 * Gathers vertices and triangle indices in two lists, then copies them into a mesh as separate
 * attribute arrays. Indices are stored unchecked while a graphic is building, and FillMesh tests
 * them all before it hands anything over.
 */
#include "platform/ui/VertexHelper.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace engine::ui {

void VertexHelper::Clear() {
    m_vertices.clear();
    m_indices.clear();
}

void VertexHelper::AddVert(core::Vector3 position, core::Color32 color, core::Vector2 uv0) {
    m_vertices.push_back({position, color, uv0});
}

void VertexHelper::AddTriangle(int i0, int i1, int i2) {
    m_indices.push_back(i0);
    m_indices.push_back(i1);
    m_indices.push_back(i2);
}

void VertexHelper::AddUIVertexQuad(std::span<const UIVertex, 4> quad) {
    // Taken before the vertices are added, so the triangles point at this quad. With 4 vertices
    // present, the new ones are 4 to 7 and the triangles (4, 5, 6) and (6, 7, 4).
    const int start = currentVertCount();
    for (const UIVertex& v : quad) m_vertices.push_back(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
    // For a bad index the caller's vertex keeps its old content.
    if (i < 0 || i >= currentVertCount()) return;
    vertex = m_vertices[static_cast<std::size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
    if (i < 0 || i >= currentVertCount()) return;
    m_vertices[static_cast<std::size_t>(i)] = vertex;
}

void VertexHelper::FillMesh(render::Mesh& mesh) const {
    // Cleared before the check, so that the early return leaves an empty mesh and not the previous
    // one.
    mesh.Clear();
    for (int index : m_indices) {
        if (index < 0 || index >= currentVertCount()) {
            core::Log::Error("VertexHelper: triangle index " + std::to_string(index) +
                             " is outside " + std::to_string(currentVertCount()) +
                             " vertices; the mesh is left empty");
            return;
        }
    }
    std::vector<core::Vector3> positions(m_vertices.size());
    std::vector<core::Color32> colors(m_vertices.size());
    std::vector<core::Vector2> uv(m_vertices.size());
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        positions[i] = m_vertices[i].position;
        colors[i] = m_vertices[i].color;
        uv[i] = m_vertices[i].uv0;
    }
    mesh.SetVertices(std::move(positions));
    mesh.SetColors(std::move(colors));
    mesh.SetUVs(std::move(uv));
    // Passed as a copy, since this method is const and the helper keeps its lists.
    mesh.SetTriangles(std::vector<int>(m_indices.begin(), m_indices.end()));
    // Comes last because bounds are worked out from the positions set above.
    mesh.RecalculateBounds();
}

}  // namespace engine::ui
