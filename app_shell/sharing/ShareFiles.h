#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace engine::render {
class Texture2D;
}

namespace colorwood {

// The file side of saving and sharing a finished picture, for the coloring book's and the glow
// painter's share managers: encoding the picture, clearing the earlier share files out of the
// persistent data folder, writing the new one atomically, and handing it to the share sheet
// once it is on disk. Main thread only (the share sheet's).
class ShareFiles {
public:
    enum class ImageType { Png, Jpeg };

    // The share sheet's title.
    static constexpr const char* kShareTitle = "Select sharing app";
    // The share sheet is asked for every kPollSeconds until the file exists, at most kMaxPolls
    // times (2 s in all), then the share is given up with a log line.
    static constexpr double kPollSeconds = 0.05;
    static constexpr int kMaxPolls = 40;

    // "png" gives Png; any other file type gives Jpeg (as the glow save's file type says).
    static ImageType TypeOf(std::string_view fileType);
    // ".png" or ".jpg".
    static const char* Extension(ImageType type);

    // The texture's pixels (row 0 the bottom row) as a PNG or JPEG file, top row first.
    // Nothing, with error set, for an empty or unreadable texture or an encoder failure.
    static std::optional<std::vector<std::uint8_t>> Encode(const engine::render::Texture2D& texture,
                                                           ImageType type, std::string& error);

    // Deletes the share files earlier shares left directly in folder, and the glow gallery's
    // copies, each matched by its exact name (ShareNames::IsShareLeftover). Every other file,
    // a child's artwork, a user's own pictures and every subfolder, stays. Returns how many
    // files went; a file that cannot be deleted is logged.
    static int DeleteEarlierShares(const std::string& folder);

    // One share's file: the earlier share files deleted, then texture written as PNG to
    // folder + "/" + fileName, atomically. The path on success; nothing, with one error line
    // logged as `who` ("Coloring", "Glow painting"), when the picture could not be written.
    static std::optional<std::string> WriteShareFile(const engine::render::Texture2D* texture,
                                                     const std::string& folder,
                                                     const std::string& fileName,
                                                     const std::string& who);

    // A routine for the share manager to start: checks every kPollSeconds whether path exists
    // and as soon as it does shows the share sheet with that one file and kShareTitle. After
    // kMaxPolls checks without the file it logs that the share was given up. A share-sheet
    // failure is logged by the share sheet and otherwise ignored.
    static engine::core::Routine OpenShareSheet(std::string path, std::string who);
};

}  // namespace colorwood
