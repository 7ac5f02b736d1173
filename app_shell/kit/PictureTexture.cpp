/*
 * Copies a decoded RGBA picture into a new texture, reversing the order of its rows because the
 * two store them from opposite ends.
 */
#include "app_shell/kit/PictureTexture.h"

#include "platform/core/Log.h"
#include "platform/io/Image.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

std::shared_ptr<engine::render::Texture2D> TextureFromImage(const engine::io::Image& picture,
                                                            const std::string& name) {
    // The size is tested before the texture is made, so an invalid or oversized picture gives
    // null, which callers must expect.
    if (!picture.IsValid() || picture.width > engine::render::Texture2D::kMaxSize ||
        picture.height > engine::render::Texture2D::kMaxSize) {
        engine::core::Log::Error("Picture " + name + " cannot be shown");
        return nullptr;
    }
    auto texture = std::make_shared<engine::render::Texture2D>(picture.width, picture.height);
    auto pixels = texture->Pixels();
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    // Textures keep the bottom row first.
    for (std::size_t y = 0; y < height; ++y) {
        // In a picture 4 rows high, texture row 0 is read from picture row 3; each pixel takes 4
        // bytes.
        const std::uint8_t* source = picture.rgba.data() + (height - 1 - y) * width * 4;
        for (std::size_t x = 0; x < width; ++x)
            pixels[y * width + x] = {source[4 * x], source[4 * x + 1], source[4 * x + 2],
                                     source[4 * x + 3]};
    }
    texture->name = name;
    return texture;
}

}  // namespace colorwood
