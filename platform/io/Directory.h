#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// Folder operations on the local file system, reporting failures like File (false or an
// empty optional plus an optional message, never an exception). Safe from any thread.
class Directory {
public:
    // True when path names a folder (symbolic links are followed).
    static bool Exists(const std::string& path);

    // Creates the folder and any missing parents (mode 0755 before the umask). An existing
    // folder counts as done; an existing file in the way is an error.
    static bool Create(const std::string& path, std::string* error = nullptr);

    // Deletes the folder with everything in it. Read-only entries are deleted too;
    // symbolic links are removed, never followed. A missing folder counts as done.
    static bool Delete(const std::string& path, std::string* error = nullptr);

    // The regular files directly in path (not in subfolders), as full paths "path/name",
    // sorted by byte order of the name. With a suffix (".png") only names ending in it.
    static std::optional<std::vector<std::string>> ListFiles(const std::string& path,
                                                             std::string_view suffix = {},
                                                             std::string* error = nullptr);
    // The folders directly in path, as full paths, sorted like ListFiles.
    static std::optional<std::vector<std::string>> ListDirectories(const std::string& path,
                                                                   std::string* error = nullptr);
};

}  // namespace engine::io
