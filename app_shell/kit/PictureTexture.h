#pragma once

#include <memory>
#include <string>

namespace engine::io {
struct Image;
}
namespace engine::render {
class Texture2D;
}

namespace colorwood {

// A texture of a decoded picture (top row first, as files store it): a saved thumbnail, a
// cached icon. Named name; null (and logged) for an invalid picture.
std::shared_ptr<engine::render::Texture2D> TextureFromImage(const engine::io::Image& picture,
                                                            const std::string& name);

}  // namespace colorwood
