/*
 * Turns a flat coloured picture into a paintable level and saves it. Building finds the regions,
 * meshes them into shapes and derives two images from the same region map: the outline and a
 * shaded colour picture. Writing then stores the level bytes and both images under names made from
 * the picture's name. Both steps return false with a message at the first failure, and a failed
 * build can leave the result partly filled.
 */
#include "tools/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "color_by_number/LevelWriter.h"
#include "tools/levels/PngFile.h"
#include "tools/levels/ShapeMesher.h"

namespace tools::levels {
namespace {

// Pixels with a negative label belong to no region and are taken as outline. Only alpha is set, so
// the colour stays as the new image has it.
RgbaImage OutlineFromRegions(const RegionMap& map) {
    RgbaImage outline(map.Width(), map.Height());
    for (int row = 0; row < map.Height(); ++row) {
        for (int x = 0; x < map.Width(); ++x) {
            if (map.LabelAt(x, row) < 0) outline.At(x, row)[3] = 255;
        }
    }
    return outline;
}

RgbaImage ShadedColors(const RegionMap& map) {
    RgbaImage special(map.Width(), map.Height());
    const std::vector<float>& distance = map.EdgeDistance();
    for (int row = 0; row < map.Height(); ++row) {
        for (int x = 0; x < map.Width(); ++x) {
            std::uint8_t* out = special.At(x, row);
            out[3] = 255;
            const int label = map.LabelAt(x, row);
            if (label < 0) continue;
            const Rgb color = map.Palette()[map.Regions()[label].colorIndex];
            // A gentle darkening over the outer dozen pixels of every region.
            const float t = std::min(1.0f, distance[std::size_t(row) * map.Width() + x] / 12.0f);
            // The curve rises quickly and flattens out towards the inside: 0.84 at distance 0,
            // 0.96 at 6 and 1 from 12 on. A channel of 200 becomes 192 at distance 6. The factor
            // doesn't exceed 1, so the result still fits in a byte.
            const float shade = 0.84f + 0.16f * t * (2.0f - t);
            out[0] = std::uint8_t(std::lround(color.r * shade));
            out[1] = std::uint8_t(std::lround(color.g * shade));
            out[2] = std::uint8_t(std::lround(color.b * shade));
        }
    }
    return special;
}

}  // namespace

// Replaces each capital L, not just the first: "LION_L" becomes "SION_S".
std::string LevelBuilder::SpecialName(const std::string& name) {
    std::string special = name;
    std::replace(special.begin(), special.end(), 'L', 'S');
    return special;
}

bool LevelBuilder::Build(const Picture& picture, const BuildOptions& options, BuiltLevel& result,
                         std::string& error) {
    const RgbaImage& flat = picture.flat;
    if (flat.Empty()) {
        error = "the picture is empty";
        return false;
    }
    RegionOptions regionOptions = options.regions;
    if (options.scaleLimitsToPicture) {
        // The limits grow with the picture: 1000 x 1000 pixels give a minimum area of 400 and a
        // thickness of about 2.9. Small pictures stop at 1. The product is taken in long long
        // because it could overflow an int.
        regionOptions.minArea = int(std::max(1LL, (long long)flat.width * flat.height / 2500));
        regionOptions.minThickness = std::max(1.0f, std::min(flat.width, flat.height) / 340.0f);
    }
    result.regions = RegionMap::Find(flat, regionOptions);
    const RegionMap& map = result.regions;
    if (map.Regions().empty()) {
        error = "the picture has no colored regions (only outline)";
        return false;
    }

    colorwood::bynumber::ShapesData& level = result.level;
    // Clears what an earlier build may have left, since the colours below are appended.
    level = {};
    level.imageWidth = flat.width;
    level.imageHeight = flat.height;
    // The palette order is kept, so a region's colorIndex also finds its colour in the level.
    for (const Rgb& c : map.Palette()) {
        level.colors.push_back({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f});
    }
    if (!ShapeMesher::Mesh(map, options.maxNumberSize, level.shapes, error)) return false;

    // An outline supplied with the picture takes precedence over the derived one.
    result.outline = picture.outline.Empty() ? OutlineFromRegions(map) : picture.outline;
    result.special = ShadedColors(map);
    return true;
}

bool LevelBuilder::WriteFiles(const BuiltLevel& built, const std::string& folder,
                              const std::string& name, std::string& error) {
    // Without an L both textures would get the same file name, and the second would overwrite the
    // first. The name is checked before anything is created on disk.
    if (name.empty() || name.find('L') == std::string::npos) {
        error = "picture name \"" + name +
                "\" must contain an L (the special texture is named with every L as S)";
        return false;
    }
    if (name.find('/') != std::string::npos) {
        error = "picture name \"" + name + "\" must not contain /";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create folder " + folder + ": " + ec.message();
        return false;
    }
    const std::filesystem::path base(folder);
    const std::string levelPath = (base / (name + "_bytes.bytes")).string();
    const std::vector<std::uint8_t> bytes = colorwood::bynumber::LevelWriter::Write(built.level);
    {
        // A failed open is caught by the check after the write, because writing to such a stream
        // leaves it in a failed state. The block closes the file before the images are written.
        std::ofstream file(levelPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) {
            error = "cannot write " + levelPath;
            return false;
        }
    }
    // Files written before a failure stay in the folder.
    if (!PngFile::Write((base / (name + ".png")).string(), built.outline, error)) return false;
    return PngFile::Write((base / (SpecialName(name) + ".png")).string(), built.special, error);
}

}  // namespace tools::levels
