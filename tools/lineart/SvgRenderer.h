#pragma once

#include <string>

#include "tools/lineart/Raster.h"

namespace tools::lineart {

// Draws SVG files with librsvg into RGBA pictures on a transparent background.
class SvgRenderer {
public:
    enum class Framing {
        Document,  // the document's own frame scaled to fit, centred
        Ink,       // the drawn shapes' bounding box scaled to fit, centred
    };

    // Renders path into width x height pixels, keeping margin pixels free on every side and
    // the document's proportions. False with error set for a missing or broken file, a file
    // that draws nothing, or a size out of range (1 to 8192 pixels, margin under half).
    static bool Render(const std::string& path, int width, int height, int margin, Framing framing,
                       Raster& raster, std::string& error);

    // The same from SVG text in memory (tests).
    static bool RenderText(const std::string& svg, int width, int height, int margin,
                           Framing framing, Raster& raster, std::string& error);
};

}  // namespace tools::lineart
