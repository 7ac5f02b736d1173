#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::plugins {

// The names the photo gallery writes under: the user's Pictures folder, album folders and
// picture files. Album and file names come from app code that builds them from times and
// texts, so they are cleaned here until each is one plain path component that can never
// leave the Pictures folder. Pure functions, safe from any thread.
class GalleryNames {
public:
    // Longest cleaned name in bytes, leaving room for " (9999)" and an extension.
    static constexpr std::size_t kMaxNameBytes = 200;

    // One path component made of name: control characters dropped, "/" and "\" turned into
    // "_", runs of dots made one dot, leading and trailing spaces and dots removed, cut to
    // kMaxNameBytes on a character boundary. May be empty.
    static std::string CleanComponent(std::string_view name);

    // The album's folder name; the product name when nothing is left after cleaning.
    static std::string AlbumFolder(std::string_view album);
    // The picture's file name with extension (".png"): cleaned, the extension added unless it
    // already ends the name (in any case); "Picture" when nothing is left after cleaning.
    static std::string PictureFile(std::string_view fileName, std::string_view extension = ".png");

    // The n-th candidate for a picture file: n = 1 gives fileName itself, n = 2 gives
    // "stem (2).ext" and so on, the number placed before the last extension.
    static std::string Numbered(std::string_view fileName, int n);

    // The Pictures folder, without a trailing slash: the XDG_PICTURES_DIR line of
    // userDirsText (the contents of user-dirs.dirs, when that file exists), else the
    // environment's value (when absolute), else home + "/Pictures". Values are either
    // absolute or "$HOME/..."; anything else is ignored.
    static std::string PicturesFolderFrom(std::optional<std::string_view> userDirsText,
                                          std::optional<std::string_view> environmentValue,
                                          std::string_view home);
};

}  // namespace engine::plugins
