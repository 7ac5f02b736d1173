#pragma once

#include <memory>

namespace engine::render {
class Material;
}

namespace colorwood {

// The look of a shadow in the shadow game: the picture's own outline filled with one soft ink,
// so the child matches shapes, not colors. Each call makes a material of its own (on the shader
// "Colorwood/Silhouette", registered on first use); its "_Color" is the ink.
class SilhouetteMaterial {
public:
    static std::shared_ptr<engine::render::Material> Make();
};

}  // namespace colorwood
