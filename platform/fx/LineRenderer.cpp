/*
 * Turns a list of points into a mitred ribbon mesh and submits it for drawing. The setters store
 * points, widths and gradient and mark the mesh dirty; CollectDrawItems rebuilds a dirty mesh
 * through BuildMesh and then adds one draw item. BuildMesh is static and works from its arguments
 * alone, laying the ribbon out in the XY plane and passing z through. The public fields material,
 * useWorldSpace and sortingOrder are read at each collect, so changing them needs no rebuild.
 */
#include "platform/fx/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine::fx {

using core::Vector2;
using core::Vector3;

namespace {

// The unit vector of v, or `fallback` when v has no length (two equal points).
Vector2 Direction(Vector2 v, Vector2 fallback) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Written as a negation so that a NaN length also takes the fallback.
    if (!(length > 1e-6f)) return fallback;
    return {v.x / length, v.y / length};
}

// Largest stretch of the half width at a corner. It is reached where the cosine of half the turn
// falls to 0.5, a turn of 120 degrees.
constexpr float kMiterLimit = 2.0f;

}  // namespace

LineRenderer::LineRenderer() : m_mesh(std::make_shared<render::Mesh>()) {}

LineRenderer::~LineRenderer() = default;

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    m_positions = std::move(positions);
    m_dirty = true;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    m_positions[static_cast<std::size_t>(index)] = position;
    m_dirty = true;
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count would become a huge size in the cast below.
    count = std::max(0, count);
    const Vector3 fill = m_positions.empty() ? Vector3{} : m_positions.back();
    m_positions.resize(static_cast<std::size_t>(count), fill);
    m_dirty = true;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetWidth(float start, float end) {
    // NaN and infinite widths become 0, as they would otherwise spread into the vertex positions.
    m_startWidth = std::isfinite(start) ? std::max(0.0f, start) : 0.0f;
    m_endWidth = std::isfinite(end) ? std::max(0.0f, end) : 0.0f;
    m_dirty = true;
}

void LineRenderer::SetColors(core::Color start, core::Color end) {
    SetColorGradient(Gradient::TwoColors(start, end));
}

void LineRenderer::SetColorGradient(Gradient gradient) {
    m_gradient = std::move(gradient);
    m_dirty = true;
}

void LineRenderer::BuildMesh(std::span<const Vector3> points, float startWidth, float endWidth,
                             const Gradient& gradient, render::Mesh& mesh) {
    // Cleared before the early return, so a line cut to one point does not keep its old ribbon.
    mesh.Clear();
    const std::size_t n = points.size();
    if (n < 2) return;
    // Distance along the line at each point, for the width, the color and uv.x.
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) {
        // Measured in XY, like the directions below. Points (0,0), (3,4), (3,10) give 0, 5 and 11,
        // so the middle one gets t = 5/11.
        along[i] = along[i - 1] + (points[i] - points[i - 1]).XY().Magnitude();
    }
    const float total = along.back();

    std::vector<Vector3> vertices;
    std::vector<core::Color32> colors;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    vertices.reserve(n * 2);
    colors.reserve(n * 2);
    uv.reserve(n * 2);
    triangles.reserve((n - 1) * 6);

    // Stands in for a first segment without length; later it carries the last usable direction
    // across repeated points.
    Vector2 previousDirection{1.0f, 0.0f};
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p = points[i].XY();
        // The first point has no incoming segment and borrows its outgoing one; the last point
        // does the reverse. Both ends are therefore cut square.
        const Vector2 in = i > 0 ? Direction(p - points[i - 1].XY(), previousDirection)
                                 : Direction(points[1].XY() - p, previousDirection);
        const Vector2 out = i + 1 < n ? Direction(points[i + 1].XY() - p, in) : in;
        previousDirection = out;
        // The miter: the normal of the mean direction, lengthened so both edges keep the width.
        const Vector2 mean = Direction(in + out, in);  // a hairpin keeps the incoming side
        // The mean direction turned 90 degrees counterclockwise, so adding it gives the left edge.
        const Vector2 normal{-mean.y, mean.x};
        // Dot product with the incoming segment's own normal, the cosine of half the turn. Going
        // from +x to +y gives 0.707 and a stretch of about 1.414.
        const float cosHalf = normal.x * -in.y + normal.y * in.x;
        const float stretch = cosHalf > 1.0f / kMiterLimit ? 1.0f / cosHalf : kMiterLimit;
        // When all points coincide in XY the total is 0, and t comes from the index instead of a
        // division by zero.
        const float t =
            total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        const float half = core::Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f * stretch;
        const core::Color32 c = core::Color32::FromColor(gradient.Evaluate(t));
        vertices.push_back({p.x + normal.x * half, p.y + normal.y * half, points[i].z});
        vertices.push_back({p.x - normal.x * half, p.y - normal.y * half, points[i].z});
        colors.push_back(c);
        colors.push_back(c);
        uv.push_back({t, 1.0f});
        uv.push_back({t, 0.0f});
        if (i + 1 < n) {
            const int b = static_cast<int>(i) * 2;
            // b and b + 1 are this point's left and right vertices. b + 2 and b + 3 belong to the
            // next point and are pushed on the next pass.
            for (int k : {b, b + 2, b + 3, b, b + 3, b + 1}) triangles.push_back(k);
        }
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetColors(std::move(colors));
    mesh.SetUVs(std::move(uv));
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateBounds();
}

void LineRenderer::CollectDrawItems(const render::RenderContext&, render::DrawList& list) {
    if (!isActiveAndEnabled() || m_positions.size() < 2) return;
    if (m_dirty) {
        // A count above 1 means something else, such as an earlier draw item, still holds the
        // mesh. A new one is built so that the held one keeps its contents.
        if (m_mesh.use_count() > 1) m_mesh = std::make_shared<render::Mesh>();
        BuildMesh(m_positions, m_startWidth, m_endWidth, m_gradient, *m_mesh);
        m_dirty = false;
    }
    if (!material && !m_defaultMaterial) m_defaultMaterial = std::make_shared<render::Material>();
    render::DrawItem item;
    item.mesh = m_mesh;
    item.material = material ? material : m_defaultMaterial;
    item.world = useWorldSpace ? core::Matrix4x4::Identity() : transform()->localToWorldMatrix();
    item.layer = gameObject()->layer();
    item.sortingOrder = sortingOrder;
    // Sorting depth follows the object's own position, even when the points are world positions.
    item.depth = transform()->position().z;
    list.Add(std::move(item));
}

}  // namespace engine::fx
