/*
 * Parses the tool's command line and runs one of three commands, each returning an exit status.
 * Run picks the command from the first argument and passes on the rest. Build loads a picture,
 * turns it into a level and writes the files; Info and Preview both read a level back through
 * Load, then print its counts or draw it. Wrong arguments end in BadOptions and failed work in
 * Failed, which print the message and return the status, so a caller can return their result
 * directly.
 */
#include "tools/levels/LevelsCommand.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "color_by_number/DataLoader.h"
#include "platform/core/Log.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelPreview.h"
#include "tools/levels/PictureLoader.h"
#include "tools/levels/PngFile.h"

namespace tools::levels {
namespace {

using colorwood::bynumber::DataLoader;

// Level files are small (a few megabytes); anything past this is not one of ours.
constexpr std::uintmax_t kMaxLevelFileBytes = 256u * 1024 * 1024;

int BadOptions(std::ostream& err, const std::string& message) {
    err << "colorwood-levels: " << message << " (usage: " << LevelsCommand::Usage() << ")\n";
    return LevelsCommand::kBadOptions;
}

// Declared ahead because Failed uses it before its definition.
std::string OneLine(std::string text);

// Messages can come from libraries and hold line breaks, which are flattened to keep a failure on
// one line.
int Failed(std::ostream& err, const std::string& message) {
    err << "colorwood-levels: " << OneLine(message) << "\n";
    return LevelsCommand::kFailed;
}

// Succeeds only when the whole text is a number that fits an int: empty text, "12a", "+5" and " 5"
// are all refused. After a failure value may still have changed ("12a" leaves 12), so it must not
// be used.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Splits at the first 'x': "640x480" gives 640 and 480, while "640x480x2" fails because "480x2" is
// not a whole number.
std::optional<PictureSize> ParseSize(const std::string& text) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    PictureSize size;
    if (!ParseInt(text.substr(0, x), size.width) || !ParseInt(text.substr(x + 1), size.height)) {
        return std::nullopt;
    }
    // ParseInt accepts a minus sign, so zero and negative sides are refused here.
    if (size.width < 1 || size.height < 1 || size.width > PictureLoader::kMaxSide ||
        size.height > PictureLoader::kMaxSide) {
        return std::nullopt;
    }
    return size;
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

std::string LevelsCommand::Usage() {
    return "colorwood-levels build PICTURE OUTDIR [--size WxH] [--name NAME] | "
           "colorwood-levels info FILE | colorwood-levels preview FILE OUT.png";
}

// An empty list is handled first because both args[0] and the begin() + 1 below need at least one
// element.
int LevelsCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return BadOptions(err, "missing command");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "build") return Build(rest, out, err);
    if (args[0] == "info") return Info(rest, out, err);
    if (args[0] == "preview") return Preview(rest, out, err);
    return BadOptions(err, "unknown command \"" + args[0] + "\"");
}

// Options and positional arguments may come in any order. The options are fully checked before the
// picture is opened, and nothing is written until the level has been built.
int LevelsCommand::Build(const std::vector<std::string>& args, std::ostream& out,
                         std::ostream& err) {
    std::vector<std::string> positional;
    std::optional<PictureSize> size;
    std::optional<std::string> name;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--size" || arg == "--name") {
            if (i + 1 >= args.size()) return BadOptions(err, arg + " needs a value");
            // Advancing i keeps the value from being read again as a positional argument. The
            // value is taken as it stands, even with a leading dash, and a repeated option
            // replaces the earlier one.
            const std::string& value = args[++i];
            if (arg == "--size") {
                size = ParseSize(value);
                if (!size) {
                    return BadOptions(err, "bad --size \"" + value + "\" (expected WxH, 1 to " +
                                               std::to_string(PictureLoader::kMaxSide) + ")");
                }
            } else {
                if (value.empty()) return BadOptions(err, "--name needs a value");
                name = value;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not get here; it counts as a positional argument.
            return BadOptions(err, "unknown option \"" + arg + "\"");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return BadOptions(err, "build needs PICTURE and OUTDIR");
    const std::string& picturePath = positional[0];
    const std::string& folder = positional[1];
    // Without --name the picture's file name is used, less folder and extension: "art/L001.svg"
    // gives "L001".
    const std::string levelName = name ? *name : std::filesystem::path(picturePath).stem().string();

    std::string error;
    const std::optional<Picture> picture = PictureLoader::Load(picturePath, size, error);
    if (!picture) return Failed(err, error);
    BuiltLevel built;
    if (!LevelBuilder::Build(*picture, BuildOptions{}, built, error)) {
        // The builder gets the loaded picture without its path, so the path is added to the
        // message here.
        return Failed(err, picturePath + ": " + error);
    }
    if (!LevelBuilder::WriteFiles(built, folder, levelName, error)) return Failed(err, error);

    std::size_t triangles = 0;
    // Every three indices make one triangle.
    for (const auto& shape : built.level.shapes) triangles += shape.triangles.size() / 3;
    out << "built " << levelName << ": " << built.level.imageWidth << "x" << built.level.imageHeight
        << ", " << built.level.colors.size() << " colors, " << built.level.shapes.size()
        << " shapes, " << triangles << " triangles, " << built.regions.MergedRegionCount()
        << " small regions merged\n";
    return kOk;
}

// Prints its own message on failure, so callers just return the status. data is assigned only
// after a complete load.
int LevelsCommand::Load(const std::string& path, colorwood::bynumber::ShapesData& data,
                        std::ostream& err) {
    std::error_code ec;
    // The error_code overloads report through ec instead of throwing. A missing path and a folder
    // both fail here.
    if (!std::filesystem::is_regular_file(path, ec)) return Failed(err, "cannot open " + path);
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || fileSize > kMaxLevelFileBytes) {
        return Failed(err, path + " is not a level file (larger than 256 MB)");
    }
    DataLoader::Bytes bytes(static_cast<std::size_t>(fileSize));
    std::ifstream file(path, std::ios::binary);
    // The read also fails when the file did not open or holds fewer bytes than its size promised.
    if (!file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        return Failed(err, "cannot read " + path);
    }

    // Set up before the loader starts, so that errors logged during the load can be picked up
    // below.
    engine::core::LogCapture capture;
    DataLoader loader;
    loader.Start(std::optional<DataLoader::Bytes>(std::move(bytes)));
    const DataLoader::LoadResult result = loader.Wait();
    if (result != DataLoader::LoadResult::Complete) {
        // The first logged error becomes the message; the general one below serves when no error
        // was logged.
        for (const engine::core::LogLine& line : capture.Lines()) {
            if (line.level == engine::core::LogLevel::Error) return Failed(err, line.text);
        }
        return Failed(err, path + ": the level did not load");
    }
    // The loader is local to this method, so its data is moved out rather than referenced.
    data = std::move(loader.shData());
    return kOk;
}

int LevelsCommand::Info(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg[0] == '-') {
            return BadOptions(err, "unknown option \"" + arg + "\"");
        }
    }
    if (args.size() != 1) return BadOptions(err, "info needs exactly one FILE");
    colorwood::bynumber::ShapesData data;
    // Load has already printed the reason, so only the status is passed on.
    if (const int status = Load(args[0], data, err); status != kOk) return status;
    std::size_t vertices = 0, triangles = 0;
    for (const auto& shape : data.shapes) {
        vertices += shape.vertices.size();
        triangles += shape.triangles.size() / 3;
    }
    out << "width=" << data.imageWidth << " height=" << data.imageHeight
        << " colors=" << data.colors.size() << " shapes=" << data.shapes.size()
        << " vertices=" << vertices << " triangles=" << triangles << "\n";
    return kOk;
}

// Needs only the level file itself. The two pictures beside it improve the result, and Render does
// without either one that is absent or of the wrong size.
int LevelsCommand::Preview(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) {
    for (const std::string& arg : args) {
        if (arg.size() > 1 && arg[0] == '-') {
            return BadOptions(err, "unknown option \"" + arg + "\"");
        }
    }
    if (args.size() != 2) return BadOptions(err, "preview needs FILE and OUT.png");
    colorwood::bynumber::ShapesData data;
    if (const int status = Load(args[0], data, err); status != kOk) return status;

    // The outline and special pictures sit beside NAME_bytes.bytes; either may be missing.
    const std::filesystem::path levelPath(args[0]);
    std::string name = levelPath.stem().string();
    const std::string suffix = "_bytes";
    // "L001_bytes.bytes" has the stem "L001_bytes", which becomes "L001". The strict comparison
    // keeps a file named just "_bytes.bytes" from ending up with an empty name.
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
    }
    RgbaImage outline, special;
    std::string ignored;
    // The results are ignored on purpose: a failed Read leaves its picture untouched, here empty,
    // and Render then skips the outline or falls back to flat colors.
    PngFile::Read((levelPath.parent_path() / (name + ".png")).string(), outline, ignored);
    PngFile::Read((levelPath.parent_path() / (LevelBuilder::SpecialName(name) + ".png")).string(),
                  special, ignored);
    std::string error;
    if (!PngFile::Write(args[1], LevelPreview::Render(data, outline, special), error)) {
        return Failed(err, error);
    }
    out << "wrote " << args[1] << "\n";
    return kOk;
}

}  // namespace tools::levels
