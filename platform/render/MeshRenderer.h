#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace engine::render {

class Material;
class Mesh;

// Shows a mesh with a material at its object's transform, on the object's layer, while the
// component is enabled and its object active: stamps, full-screen quads and other world meshes.
class MeshRenderer : public core::Component, public Renderer {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

    void CollectDrawItems(const RenderContext& context, DrawList& list) override;
};

}  // namespace engine::render
