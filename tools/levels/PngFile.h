#pragma once

#include <string>

#include "tools/levels/RgbaImage.h"

namespace tools::levels {

// Reads and writes the builder's PNG files through the engine's PNG codec. Pictures larger
// than kMaxPixels are refused before anything is allocated, so a hostile header cannot make
// the tool reserve gigabytes.
class PngFile {
public:
    static constexpr long long kMaxPixels = 16LL * 1024 * 1024;

    // Reads path into image (RGBA, top row first). On failure returns false and sets error
    // to a one-line reason.
    static bool Read(const std::string& path, RgbaImage& image, std::string& error);
    // Writes image as an 8-bit RGBA PNG. On failure returns false and sets error.
    static bool Write(const std::string& path, const RgbaImage& image, std::string& error);
};

}  // namespace tools::levels
