/*
 * Stores triangle geometry and keeps its arrays consistent, so that drawing code can index
 * vertices without checking again. Attributes and triangles are checked against the current vertex
 * count, which means positions have to be set first. Replacing the positions later drops what no
 * longer fits. Bounds and normals are not kept up to date by the setters; the Recalculate methods
 * have to be called after a change.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace engine::render {

using core::Color;
using core::Color32;
using core::Log;
using core::Vector2;
using core::Vector3;
using core::Vector4;

namespace {

// An attribute array is accepted when it is empty or has one entry per vertex.
template <class T>
bool AcceptAttribute(const Mesh& mesh, const std::vector<T>& values, const char* what) {
    // An empty array passes, which is how a caller removes an attribute.
    if (values.empty() || static_cast<int>(values.size()) == mesh.vertexCount()) return true;
    Log::Error("Mesh '" + mesh.name + "': " + std::to_string(values.size()) + " " + what +
               " given for " + std::to_string(mesh.vertexCount()) + " vertices");
    return false;
}

// Works on an array the mesh already holds, and clears it where AcceptAttribute would refuse a new
// one.
template <class T>
void DropIfMismatched(const Mesh& mesh, std::vector<T>& values, const char* what) {
    if (values.empty() || static_cast<int>(values.size()) == mesh.vertexCount()) return;
    Log::Error("Mesh '" + mesh.name + "': " + what + " dropped, their count no longer matches " +
               std::to_string(mesh.vertexCount()) + " vertices");
    values.clear();
}

}  // namespace

// The name survives; the bounds go back to zero along with the data.
void Mesh::Clear() {
    m_vertices.clear();
    m_colors.clear();
    m_uv.clear();
    m_normals.clear();
    m_tangents.clear();
    m_triangles.clear();
    m_bounds = {};
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // Has to come before the checks below, since they read the new count through vertexCount(). An
    // attribute of the same length stays and now belongs to the new positions.
    m_vertices = std::move(vertices);
    DropIfMismatched(*this, m_colors, "colors");
    DropIfMismatched(*this, m_uv, "uv");
    DropIfMismatched(*this, m_normals, "normals");
    DropIfMismatched(*this, m_tangents, "tangents");
    const int count = vertexCount();
    std::vector<int> kept;
    kept.reserve(m_triangles.size());
    for (std::size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
        const int a = m_triangles[t], b = m_triangles[t + 1], c = m_triangles[t + 2];
        // One corner past the end removes the whole triangle: cutting a quad to 3 vertices keeps
        // (0, 1, 2) and drops (0, 2, 3). Negative indices need no test because SetTriangles
        // refuses them.
        if (a < count && b < count && c < count) kept.insert(kept.end(), {a, b, c});
    }
    if (kept.size() != m_triangles.size()) {
        Log::Error("Mesh '" + name + "': triangles past " + std::to_string(count) +
                   " vertices removed");
        m_triangles = std::move(kept);
    }
}

void Mesh::SetColors(std::vector<Color32> colors) {
    if (AcceptAttribute(*this, colors, "colors")) m_colors = std::move(colors);
}

void Mesh::SetColors(const std::vector<Color>& colors) {
    std::vector<Color32> converted;
    converted.reserve(colors.size());
    for (const Color& c : colors) converted.push_back(Color32::FromColor(c));
    // The count is checked by the other overload, after the conversion.
    SetColors(std::move(converted));
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    if (AcceptAttribute(*this, uv, "uv")) m_uv = std::move(uv);
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    if (AcceptAttribute(*this, normals, "normals")) m_normals = std::move(normals);
}

void Mesh::SetTangents(std::vector<Vector4> tangents) {
    if (AcceptAttribute(*this, tangents, "tangents")) m_tangents = std::move(tangents);
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': " + std::to_string(triangles.size()) +
                   " triangle indices is not a multiple of 3");
        return;
    }
    const int count = vertexCount();
    // All indices are checked before anything is stored, so one bad index leaves the old triangles
    // whole. RecalculateNormals relies on this when it indexes the vertices.
    for (int index : triangles) {
        if (index < 0 || index >= count) {
            Log::Error("Mesh '" + name + "': triangle index " + std::to_string(index) +
                       " is outside " + std::to_string(count) + " vertices");
            return;
        }
    }
    m_triangles = std::move(triangles);
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box. With x from 2
    // to 6 the center is 4 and the half size 2.
    Vector3 lo = m_vertices.front();
    Vector3 hi = lo;
    for (const Vector3& v : m_vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    m_bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(m_vertices.size());
    for (std::size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
        const Vector3 a = m_vertices[m_triangles[t]];
        const Vector3 b = m_vertices[m_triangles[t + 1]];
        const Vector3 c = m_vertices[m_triangles[t + 2]];
        const Vector3 u = b - a;
        const Vector3 v = c - a;
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger triangles weigh more in the sum. Corner order sets the direction: the first half
        // of a 1 by 1 Quad has u = (0, 1, 0) and v = (1, 1, 0), giving (0, 0, -1).
        const Vector3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        for (std::size_t k = 0; k < 3; ++k) sums[m_triangles[t + k]] += n;
    }
    for (Vector3& n : sums) n = n.Normalized();
    m_normals = std::move(sums);
}

Mesh Mesh::Quad(core::Rect rect) {
    Mesh mesh;
    mesh.name = "quad";
    // Vertices go first because the setters below compare against their count.
    mesh.SetVertices({{rect.x, rect.y, 0},
                      {rect.x, rect.yMax(), 0},
                      {rect.xMax(), rect.yMax(), 0},
                      {rect.xMax(), rect.y, 0}});
    mesh.SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.SetColors(std::vector<Color32>(4, Color32{255, 255, 255, 255}));
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
    mesh.RecalculateBounds();
    return mesh;
}

namespace {

template <class T>
bool WriteRange(std::vector<T>& target, int first, std::span<const T> values) {
    // Testing first against the size before subtracting keeps the unsigned difference from
    // wrapping. With 4 entries and first = 3 there is room for 1, so 2 values are refused before
    // anything is written.
    if (first < 0 || std::size_t(first) > target.size() ||
        values.size() > target.size() - std::size_t(first)) {
        return false;
    }
    std::copy(values.begin(), values.end(), target.begin() + first);
    return true;
}

}  // namespace

bool Mesh::SetColorsAt(int first, std::span<const core::Color32> colors) {
    return WriteRange(m_colors, first, colors);
}

bool Mesh::SetUVsAt(int first, std::span<const core::Vector2> uv) {
    return WriteRange(m_uv, first, uv);
}

}  // namespace engine::render
