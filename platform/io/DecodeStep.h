#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/io/Image.h"
#include "platform/io/IoError.h"

// How an image decoder's run ended, and the one place its messages are worded (not part of the
// io library's public interface).
namespace engine::io::detail {

enum class DecodeStep { Done, Failed, TooLarge, CutShort };

// True when a picture of width x height (as the file's header says) is more than a decoder
// accepts: a side over maxSide (at most kMaxImageSide), or more than maxPixels pixels in all.
inline bool IsTooLarge(std::uint64_t width, std::uint64_t height, int maxSide,
                       std::uint64_t maxPixels) {
    return width > static_cast<std::uint64_t>(maxSide) ||
           height > static_cast<std::uint64_t>(maxSide) || width * height > maxPixels;
}

// Turns a decoder run into its result. format names the file kind ("PNG", "JPEG"); maxSide and
// maxPixels are the limits the run was held to; byteCount is the size of the data given; ranOut
// tells a Failed run that ended at the end of the data from corrupt data, whose reason is
// failure.
inline std::optional<Image> FinishDecode(const char* format, DecodeStep step, Image image,
                                         int width, int height, int maxSide,
                                         std::uint64_t maxPixels,
                                         std::size_t byteCount, bool ranOut,
                                         const std::string& failure, std::string* error) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    switch (step) {
        case DecodeStep::Done:
            image.width = width;
            image.height = height;
            return image;
        case DecodeStep::TooLarge:
            if (width > maxSide || height > maxSide) {
                SetError(error, std::string(format) + " image of " + size +
                                    " pixels is larger than " + std::to_string(maxSide) +
                                    " on a side");
            } else {
                SetError(error, std::string(format) + " image of " + size +
                                    " pixels is more than the " + std::to_string(maxPixels) +
                                    " pixels accepted here");
            }
            return std::nullopt;
        case DecodeStep::CutShort:
            SetError(error, std::string(format) +
                                " data is cut short: " + std::to_string(byteCount) +
                                " bytes cannot hold " + size + " pixels");
            return std::nullopt;
        case DecodeStep::Failed:
            break;
    }
    if (ranOut) {
        SetError(error, std::string(format) + " data is cut short");
    } else {
        SetError(error, std::string("corrupt ") + format + " data: " + failure);
    }
    return std::nullopt;
}

}  // namespace engine::io::detail
