#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Forward.h"

namespace colorwood::glow {

// The child's glow paintings: one PNG per picture in the persistent data folder,
// "<data>/GlowImage/album_" + album + "_image_" + image + ".png". A painting is the child's work,
// so it lives with the saved data (not the cache) and is replaced atomically.
class GlowImageFiles {
public:
    static std::string Folder();
    static std::string SavedPath(int album, int image);

    // Writes texture (row 0 the bottom row) as the painting of (album, image), creating the
    // folder when missing. False, with one log line, when it could not be written; the file
    // then keeps its previous painting.
    static bool Save(const engine::render::Texture2D& texture, int album, int image);

    // The painting as a texture of at most maxWidth pixels across (decoded once, then shrunk,
    // so a tile does not keep a full canvas); nullptr when there is none or it does not decode.
    static std::shared_ptr<engine::render::Texture2D> LoadThumbnail(int album, int image,
                                                                    int maxWidth);
    // The painting's PNG bytes when it exists, decodes and is width x height; otherwise nothing,
    // with a log line for a file that is there but unusable.
    static std::optional<std::vector<std::uint8_t>> LoadPainting(int album, int image, int width,
                                                                 int height);

    // A texture as PNG bytes (top row first, as files are).
    static std::vector<std::uint8_t> EncodePng(const engine::render::Texture2D& texture);
    // A copy of source shrunk to at most maxWidth pixels across (box filter), keeping its shape.
    static std::shared_ptr<engine::render::Texture2D> Shrink(
        const engine::render::Texture2D& source, int maxWidth);
};

}  // namespace colorwood::glow
