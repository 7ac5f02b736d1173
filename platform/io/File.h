#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// Whole-file operations on the local file system. Nothing throws: a failure returns false
// or an empty optional and, when error is not null, a one-line message naming the path and
// the system's reason. Safe to call from any thread.
//
// Writing always replaces the file atomically: the bytes go to a hidden temporary in the
// same folder (".NAME.tmp-PID-N"), which is flushed, synced, renamed over NAME, and then
// the folder itself is synced. A crash at any instant leaves either the old file or the
// new one, never a mixture; at worst a stale temporary stays behind.
class File {
public:
    // True when path names a regular file (symbolic links are followed).
    static bool Exists(const std::string& path);

    static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path,
                                                                 std::string* error = nullptr);
    static std::optional<std::string> ReadAllText(const std::string& path,
                                                  std::string* error = nullptr);

    // The parent folder must exist; it is not created here.
    static bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                              std::string* error = nullptr);
    static bool WriteAllText(const std::string& path, std::string_view text,
                             std::string* error = nullptr);

    // Removes a file. A missing file counts as done; a folder is refused.
    static bool Delete(const std::string& path, std::string* error = nullptr);

    // Renames whatever stands at path (a file, a link, a pipe, a folder) aside to
    // path + ".broken-YYYYMMDD-HHMMSS", with "-2", "-3"... when that name is taken, so a
    // person can still look at it and nothing reads it again. Gives the new name in *aside.
    static bool MoveAside(const std::string& path, std::string* aside = nullptr,
                          std::string* error = nullptr);

    // True when name (a file name without folder) is one of the temporaries that a write
    // to target (a file name without folder) uses, so an owner may sweep stale ones.
    static bool IsTemporaryFor(std::string_view name, std::string_view target);
};

}  // namespace engine::io
