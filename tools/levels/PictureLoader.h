#pragma once

#include <optional>
#include <string>

#include "tools/levels/RgbaImage.h"

namespace tools::levels {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// A by-number picture ready for region finding.
struct Picture {
    // Flat colors without edge blending: every pixel is exactly one fill color, an
    // outline color or transparent.
    RgbaImage flat;
    // The outline drawing: black with the line coverage as alpha, transparent elsewhere.
    RgbaImage outline;
};

// Loads one of our by-number pictures: an SVG (rendered with librsvg) or a PNG of flat
// colors (libpng).
//
// SVG conventions: regions are filled with plain colors (a fill attribute on each element),
// outlines are black strokes, and black details use fill "#000", "#000000", "black" or the
// class "ink". The flat picture is rendered without anti-aliasing so region borders are
// exact; the outline picture is rendered anti-aliased with every colored fill turned white.
class PictureLoader {
public:
    static constexpr int kMaxSide = 8192;

    // Loads path. size, when given, is the output size in pixels (an SVG is fitted into it
    // keeping its aspect ratio; a PNG is scaled by nearest neighbour so its colors stay flat).
    // Without size an SVG uses its own size (1024 x 1024 when it has none) and a PNG keeps
    // its size. Returns no picture and sets error on failure.
    static std::optional<Picture> Load(const std::string& path, std::optional<PictureSize> size,
                                       std::string& error);

private:
    static std::optional<Picture> LoadSvg(const std::string& path, std::optional<PictureSize> size,
                                          std::string& error);
    static std::optional<Picture> LoadPng(const std::string& path, std::optional<PictureSize> size,
                                          std::string& error);
};

}  // namespace tools::levels
