/*
 * Keeps glow paintings as PNG files, one per album and image number, and reads them back in two
 * forms: a small texture for the gallery and the file's own bytes for a canvas of a given size.
 * Both go through ReadImage, which checks that the file decodes. Rows run top first in a decoded
 * image and bottom first in a texture, so ToTexture turns them over and EncodePng names the order.
 * Failures come back as an empty result or false.
 */
#include "glow/GlowImageFiles.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/render/Texture2D.h"

namespace colorwood::glow {

using engine::core::Log;
using engine::render::Texture2D;

namespace {

std::optional<engine::io::Image> ReadImage(const std::string& path) {
    // A picture not yet painted is an ordinary case, so a missing file is not logged, unlike one
    // that cannot be read or decoded.
    if (!engine::io::File::Exists(path)) return std::nullopt;
    std::string error;
    auto bytes = engine::io::File::ReadAllBytes(path, &error);
    if (!bytes) {
        Log::Error("Glow painting " + path + " cannot be read: " + error);
        return std::nullopt;
    }
    auto image = engine::io::PngCodec::Decode(*bytes, engine::io::kSavedPicturePixels, &error);
    if (!image || !image->IsValid()) {
        Log::Error("Glow painting " + path + " does not decode: " + error);
        return std::nullopt;
    }
    return image;
}

std::shared_ptr<Texture2D> ToTexture(const engine::io::Image& image) {
    auto texture = std::make_shared<Texture2D>(image.width, image.height);
    std::span<engine::core::Color32> pixels = texture->Pixels();
    for (int y = 0; y < image.height; ++y) {
        // The cast comes first so the product is worked out in the wider type. In a picture 4 rows
        // high, texture row 0 takes image row 3.
        const std::uint8_t* row =
            image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            pixels[static_cast<std::size_t>(y) * image.width + x] = {
                row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

std::string GlowImageFiles::Folder() { return engine::io::Paths::PersistentData() + "/GlowImage"; }

std::string GlowImageFiles::SavedPath(int album, int image) {
    return Folder() + "/album_" + std::to_string(album) + "_image_" + std::to_string(image) +
           ".png";
}

std::vector<std::uint8_t> GlowImageFiles::EncodePng(const Texture2D& texture) {
    // Texture rows run bottom up; the encoder takes them in that order.
    const std::span<const engine::core::Color32> pixels = texture.Pixels();
    // Viewing the pixels as bytes relies on Color32 being four packed bytes in r, g, b, a order.
    auto png = engine::io::PngCodec::EncodeRows(
        {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4}, texture.width(),
        texture.height(), engine::io::PngCodec::RowOrder::BottomFirst);
    return png ? *png : std::vector<std::uint8_t>{};
}

bool GlowImageFiles::Save(const Texture2D& texture, int album, int image) {
    // Encoded before the disk is touched, so a picture that cannot be encoded leaves an earlier
    // save as it was.
    const std::vector<std::uint8_t> png = EncodePng(texture);
    const std::string path = SavedPath(album, image);
    if (png.empty()) {
        Log::Error("Glow painting " + path + " not saved: the picture cannot be encoded");
        return false;
    }
    std::error_code code;
    // The code is not looked at: if the folder cannot be made, the write below fails and reports
    // it.
    std::filesystem::create_directories(Folder(), code);
    std::string error;
    if (!engine::io::File::WriteAllBytes(path, png, &error)) {
        Log::Error("Glow painting not saved: " + error);
        return false;
    }
    return true;
}

std::shared_ptr<Texture2D> GlowImageFiles::Shrink(const Texture2D& source, int maxWidth) {
    const int w = source.width();
    const int h = source.height();
    if (w <= 0 || h <= 0) return nullptr;
    // Rounded up so the result is no wider than maxWidth: 1000 to 300 gives 1299 / 300 = 4 and a
    // width of 250, where 3 would give 333. A source that already fits gets factor 1 and keeps its
    // size.
    const int factor = std::max(1, (w + maxWidth - 1) / std::max(1, maxWidth));
    const int outW = std::max(1, w / factor);
    const int outH = std::max(1, h / factor);
    auto out = std::make_shared<Texture2D>(outW, outH);
    std::span<const engine::core::Color32> in = source.Pixels();
    std::span<engine::core::Color32> pixels = out->Pixels();
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const auto p = in[static_cast<std::size_t>(y * factor + dy) * w + x * factor + dx];
                    sum[0] += p.r;
                    sum[1] += p.g;
                    sum[2] += p.b;
                    sum[3] += p.a;
                }
            }
            const int n = factor * factor;
            // The average fits a byte: 16 pixels of 255 sum to 4080, and 4080 / 16 is 255.
            // Fractions are cut off.
            pixels[static_cast<std::size_t>(y) * outW + x] = {
                static_cast<std::uint8_t>(sum[0] / n), static_cast<std::uint8_t>(sum[1] / n),
                static_cast<std::uint8_t>(sum[2] / n), static_cast<std::uint8_t>(sum[3] / n)};
        }
    }
    out->Apply();
    return out;
}

std::shared_ptr<Texture2D> GlowImageFiles::LoadThumbnail(int album, int image, int maxWidth) {
    std::optional<engine::io::Image> decoded = ReadImage(SavedPath(album, image));
    if (!decoded) return nullptr;
    // The full-size texture is a temporary that goes when this returns, leaving the small one.
    return Shrink(*ToTexture(*decoded), maxWidth);
}

std::optional<std::vector<std::uint8_t>> GlowImageFiles::LoadPainting(int album, int image,
                                                                      int width, int height) {
    const std::string path = SavedPath(album, image);
    std::optional<engine::io::Image> decoded = ReadImage(path);
    if (!decoded) return std::nullopt;
    if (decoded->width != width || decoded->height != height) {
        Log::Error("Glow painting " + path + " is " + std::to_string(decoded->width) + "x" +
                   std::to_string(decoded->height) + ", not " + std::to_string(width) + "x" +
                   std::to_string(height) + "; the line art is used");
        return std::nullopt;
    }
    // The decode above serves as a check of content and size; what is returned is the file's PNG
    // bytes, read again, not the pixels.
    return engine::io::File::ReadAllBytes(path);
}

}  // namespace colorwood::glow
