#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class Graphic;
}

namespace colorwood::bynumber {

// The board as a picture for the gallery, the photo gallery and sharing: its picture layers
// (base, special texture, outline) drawn in order into a square texture, without the numbers,
// the highlight or the zoom.
class BoardSnapshot {
public:
    static constexpr int kSide = 512;

    // The layers, each over its own rectangle, which should all be the board's picture.
    static std::shared_ptr<engine::render::Texture2D> Render(
        const std::vector<engine::ui::Graphic*>& layers, int side = kSide);

    // Writes texture as a PNG file at path (its folder created when missing); false, with
    // error set, when it cannot. The texture's bottom-first rows are encoded as they lie.
    static bool WritePng(const engine::render::Texture2D& texture, const std::string& path,
                         std::string& error);
};

}  // namespace colorwood::bynumber
