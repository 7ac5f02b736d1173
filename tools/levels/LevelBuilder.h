#pragma once

#include <string>

#include "color_by_number/ShapesData.h"
#include "tools/levels/PictureLoader.h"
#include "tools/levels/RegionMap.h"
#include "tools/levels/RgbaImage.h"

namespace tools::levels {

struct BuildOptions {
    RegionOptions regions;
    // When set, the finger-size limits in regions are derived from the picture's size:
    // minArea = width * height / 2500 and minThickness = min(width, height) / 340 (about
    // 420 pixels and 3 pixels for a 1024 x 1024 picture).
    bool scaleLimitsToPicture = true;
    // Largest printed number, picture pixels.
    int maxNumberSize = 96;
};

// Everything one picture turns into.
struct BuiltLevel {
    colorwood::bynumber::ShapesData level;
    // Black lines on transparent, drawn over the shapes by the board.
    RgbaImage outline;
    // The texture shown inside filled shapes: each region's color, softly shaded towards its
    // edges so a filled shape looks slightly raised; black in the gaps.
    RgbaImage special;
    RegionMap regions;
};

// Turns a by-number picture into a level, its outline picture and its special texture,
// and writes them under the names the board looks up.
class LevelBuilder {
public:
    // Returns false and sets error when the picture cannot become a level.
    static bool Build(const Picture& picture, const BuildOptions& options, BuiltLevel& result,
                      std::string& error);

    // The special texture's name for a picture name: every "L" replaced by "S".
    static std::string SpecialName(const std::string& name);

    // Writes name + "_bytes.bytes", name + ".png" and SpecialName(name) + ".png" into
    // folder, creating it when missing. The name must contain an "L", or the special
    // texture would overwrite the outline picture.
    static bool WriteFiles(const BuiltLevel& built, const std::string& folder,
                           const std::string& name, std::string& error);
};

}  // namespace tools::levels
