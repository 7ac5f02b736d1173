#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine::render {

// An axis-aligned box: center and half sizes.
struct Bounds {
    core::Vector3 center;
    core::Vector3 extents;
    core::Vector3 min() const { return center - extents; }
    core::Vector3 max() const { return center + extents; }
    core::Vector3 size() const { return extents * 2.0f; }
    bool operator==(const Bounds&) const = default;
};

// A triangle mesh: positions, optional per-vertex colors, texture coordinates, normals and
// tangents, and triangles as index triples (counter-clockwise or not: nothing is culled).
// Attribute arrays are either empty (colors read as white, uv as (0, 0)) or one entry per
// vertex; a setter given another count logs an error and keeps the old array. Quads, stamps,
// UI graphics and line strips are all meshes. Main thread only.
class Mesh {
public:
    std::string name;

    // Removes every vertex, attribute and triangle.
    void Clear();

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    const std::vector<core::Vector3>& vertices() const { return m_vertices; }
    const std::vector<core::Color32>& colors() const { return m_colors; }
    const std::vector<core::Vector2>& uv() const { return m_uv; }
    const std::vector<core::Vector3>& normals() const { return m_normals; }
    const std::vector<core::Vector4>& tangents() const { return m_tangents; }
    const std::vector<int>& triangles() const { return m_triangles; }
    const Bounds& bounds() const { return m_bounds; }

    // Replaces the positions. Attribute arrays of another length are dropped and triangles that
    // point past the new vertices are removed (both logged), so the mesh stays drawable.
    void SetVertices(std::vector<core::Vector3> vertices);
    void SetColors(std::vector<core::Color32> colors);
    void SetColors(const std::vector<core::Color>& colors);
    void SetUVs(std::vector<core::Vector2> uv);
    // Rewrites the colors (or texture coordinates) of vertices first .. first + size - 1 in
    // place, for a graphic that changes a few vertices of a large mesh. Returns false and
    // changes nothing when that range is not within the mesh or the array is not there
    // (empty, so every vertex reads the default).
    bool SetColorsAt(int first, std::span<const core::Color32> colors);
    bool SetUVsAt(int first, std::span<const core::Vector2> uv);
    void SetNormals(std::vector<core::Vector3> normals);
    void SetTangents(std::vector<core::Vector4> tangents);
    // Index triples into the vertices. A count that is not a multiple of 3 or an index outside
    // 0..vertexCount-1 is logged and the triangles are left unchanged.
    void SetTriangles(std::vector<int> triangles);

    // The box around all vertices ((0, 0, 0) sized 0 for an empty mesh).
    void RecalculateBounds();
    // Per-vertex normals: the normalized sum of the normals of the triangles using the vertex.
    void RecalculateNormals();

    // A quad covering rect at z 0: vertices bottom-left, top-left, top-right, bottom-right, uv
    // (0, 0) .. (1, 1) at the same corners, white, triangles (0, 1, 2) and (0, 2, 3).
    static Mesh Quad(core::Rect rect);

private:
    std::vector<core::Vector3> m_vertices;
    std::vector<core::Color32> m_colors;
    std::vector<core::Vector2> m_uv;
    std::vector<core::Vector3> m_normals;
    std::vector<core::Vector4> m_tangents;
    std::vector<int> m_triangles;
    Bounds m_bounds;
};

}  // namespace engine::render
