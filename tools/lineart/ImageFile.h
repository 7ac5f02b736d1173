#pragma once

#include <string>

#include "tools/lineart/Raster.h"

namespace tools::lineart {

// PNG reading and writing for the content tools (through cairo, which librsvg renders into).
class ImageFile {
public:
    // False with error set when the file cannot be written.
    static bool WritePng(const std::string& path, const Raster& raster, std::string& error);
    // False with error set when the file is missing or not a PNG cairo can read.
    static bool ReadPng(const std::string& path, Raster& raster, std::string& error);

    // Box-filtered reduction (or nearest enlargement) to width x height; colour is averaged
    // weighted by alpha so transparent pixels do not darken edges. Precondition: sizes > 0.
    static Raster Scale(const Raster& source, int width, int height);
};

}  // namespace tools::lineart
