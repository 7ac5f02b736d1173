#pragma once

#include <memory>

namespace engine::render {
class Texture2D;
}

namespace colorwood {

// The picture downscaler of the artwork files (the half-size thumbnail).
class TextureScales {
public:
    TextureScales() = delete;

    enum class ImageFilterMode { Nearest = 0, Biliner = 1, Average = 2 };

    // A new w x h RGBA texture made from source. Target pixel (tx, ty) looks at the source
    // from the lower-left corner of its footprint (tx / w * sw, ty / h * sh): Average takes the
    // plain mean of the source box around it (one source pixel per target pixel either side,
    // cut at the edges), Nearest the pixel there and Biliner a blend of the four around it.
    // Null for an empty or unreadable source or a target size below 1.
    static std::shared_ptr<engine::render::Texture2D> ResizeTexture(
        const engine::render::Texture2D& source, ImageFilterMode mode, int w, int h);
};

}  // namespace colorwood
