#include "tools/levels/PngFile.h"

#include <utility>

#include "platform/io/File.h"
#include "platform/io/PngCodec.h"

namespace tools::levels {
namespace {

// The size a PNG header declares (its first chunk is always IHDR), read without decoding so
// an oversized picture is refused before its pixels are allocated. False for data too short
// to hold one; the decoder then reports what is wrong with it.
bool DeclaredSize(const std::vector<std::uint8_t>& bytes, long long& width, long long& height) {
    if (bytes.size() < 24 || !engine::io::PngCodec::HasSignature(bytes)) return false;
    const auto bigEndian = [&bytes](std::size_t at) {
        return (long long)bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
               bytes[at + 3];
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

}  // namespace

bool PngFile::Read(const std::string& path, RgbaImage& image, std::string& error) {
    std::string reason;
    const std::optional<std::vector<std::uint8_t>> bytes =
        engine::io::File::ReadAllBytes(path, &reason);
    if (!bytes) {
        error = "cannot read PNG " + path + ": " + reason;
        return false;
    }
    long long width = 0, height = 0;
    if (DeclaredSize(*bytes, width, height) &&
        (width == 0 || height == 0 || width * height > kMaxPixels)) {
        error = "PNG " + path + " has an unsupported size " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    std::optional<engine::io::Image> decoded =
        engine::io::PngCodec::Decode(*bytes, engine::io::kResourcePixels, &reason);
    if (!decoded) {
        error = "cannot read PNG " + path + ": " + reason;
        return false;
    }
    image.width = decoded->width;
    image.height = decoded->height;
    image.pixels = std::move(decoded->rgba);
    return true;
}

bool PngFile::Write(const std::string& path, const RgbaImage& image, std::string& error) {
    if (image.Empty()) {
        error = "cannot write an empty picture to " + path;
        return false;
    }
    std::string reason;
    const std::optional<std::vector<std::uint8_t>> bytes =
        engine::io::PngCodec::Encode({image.width, image.height, image.pixels}, &reason);
    if (!bytes || !engine::io::File::WriteAllBytes(path, *bytes, &reason)) {
        error = "cannot write PNG " + path + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace tools::levels
