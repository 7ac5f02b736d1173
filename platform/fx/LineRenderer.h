#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/fx/Gradient.h"
#include "platform/render/DrawList.h"

namespace engine::render {
class Material;
class Mesh;
}  // namespace engine::render

namespace engine::fx {

// A polyline shown as a ribbon: a strip of quads `width` wide around the points, the width
// going from startWidth at the first point to endWidth at the last and the color following
// colorGradient along the line's length. Corners are mitred (the miter is limited to twice
// the width, so a hairpin turn does not spike). Repeated points are harmless. The mesh is
// rebuilt only after the points or settings change. Main thread only.
class LineRenderer : public core::Component, public render::Renderer {
public:
    LineRenderer();
    ~LineRenderer() override;

    void SetPositions(std::vector<core::Vector3> positions);
    void SetPosition(int index, core::Vector3 position);  // index outside is ignored
    // Keeps the first `count` points (padding with the last point, or the origin).
    void SetPositionCount(int count);
    int positionCount() const { return static_cast<int>(m_positions.size()); }
    core::Vector3 GetPosition(int index) const;
    const std::vector<core::Vector3>& positions() const { return m_positions; }

    float startWidth() const { return m_startWidth; }
    float endWidth() const { return m_endWidth; }
    void SetWidth(float start, float end);
    // A color from start to end (a two-key gradient).
    void SetColors(core::Color start, core::Color end);
    void SetColorGradient(Gradient gradient);
    const Gradient& colorGradient() const { return m_gradient; }

    // true: the points are world positions; false: local to the object.
    bool useWorldSpace = true;
    int sortingOrder = 0;
    // Null: the default UI material (a flat ribbon in the vertex colors).
    std::shared_ptr<render::Material> material;

    // Writes the ribbon of points into mesh: two vertices per point (left then right of the
    // direction of travel), uv.x along the length 0..1 and uv.y 0 / 1 across, two triangles
    // per segment. Fewer than 2 points give an empty mesh.
    static void BuildMesh(std::span<const core::Vector3> points, float startWidth, float endWidth,
                          const Gradient& gradient, render::Mesh& mesh);

    void CollectDrawItems(const render::RenderContext& context, render::DrawList& list) override;

private:
    std::vector<core::Vector3> m_positions;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    Gradient m_gradient;
    std::shared_ptr<render::Mesh> m_mesh;
    std::shared_ptr<render::Material> m_defaultMaterial;
    bool m_dirty = true;
};

}  // namespace engine::fx
