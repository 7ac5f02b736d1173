#include "tools/levels/PngFile.h"

#include <png.h>

#include <cstring>

namespace tools::levels {

bool PngFile::Read(const std::string& path, RgbaImage& image, std::string& error) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = "cannot read PNG " + path + ": " + png.message;
        return false;
    }
    const long long pixelCount = static_cast<long long>(png.width) * png.height;
    if (png.width == 0 || png.height == 0 || pixelCount > kMaxPixels) {
        error = "PNG " + path + " has an unsupported size " + std::to_string(png.width) + "x" +
                std::to_string(png.height);
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    RgbaImage result(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, result.pixels.data(), 0, nullptr)) {
        error = "cannot decode PNG " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    image = std::move(result);
    return true;
}

bool PngFile::Write(const std::string& path, const RgbaImage& image, std::string& error) {
    if (image.Empty()) {
        error = "cannot write an empty picture to " + path;
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        error = "cannot write PNG " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

}  // namespace tools::levels
