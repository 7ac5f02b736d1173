#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine::render {
class Texture2D;
}

namespace colorwood {

// The icon cache of the cross-promotion feed: one PNG file per promoted app's icon in the
// folder filePath(), named by the MD5 of the icon's file name ("7.png" is stored as
// MD5("7.png") in 32 uppercase hexadecimal digits). The folder lives in the temporary cache,
// which the system may empty at any time, so every operation copes with files that vanish.
// Nothing here throws; failures are logged. Main thread only (the folder is shared state).
class TracingUtilities {
public:
    // The largest icon kept or shown, in pixels on a side and in file bytes. A promoted app's
    // icon is a few hundred pixels; anything bigger is refused before it is decoded.
    static constexpr int kMaxIconSide = 1024;
    static constexpr std::size_t kMaxIconBytes = std::size_t{4} << 20;

    // The cache folder: temporary cache folder + "/Cache/" (with the final "/").
    static std::string filePath();
    // The cache name of a file name: MD5 of its bytes, 32 uppercase hexadecimal digits.
    static std::string CreateMD5(std::string_view name);
    // The full path of name's cached file.
    static std::string CachedPath(std::string_view name);

    // Stores bytes (PNG) as name's cached file, replacing an older one atomically, so a
    // crash never leaves half an icon. Creates the folder if missing. Empty bytes log the
    // error "Faild Saving" and write nothing. Returns whether the file was written.
    static bool CreateCasheFile(std::string_view name, std::span<const std::uint8_t> bytes);
    // Whether name's cached file exists.
    static bool Exist(std::string_view name);
    static bool CheckIfComplete(std::string_view name) { return Exist(name); }
    // name's cached icon as a texture, or null when it is missing. A cached file that is too
    // big or does not decode is logged and removed, so the next look downloads it again.
    static std::shared_ptr<engine::render::Texture2D> LoadImage(std::string_view name);
    // Removes name's cached file if it exists.
    static void DeleteImage(std::string_view name);
    // Removes name's cached file and logs "Cached file has been cleared: " + name, or on an
    // error "Error while removing cached file: " + the reason.
    static void ClearCache(std::string_view name);
    // Removes the whole folder and logs "All cached files has been cleared.", or on an error
    // " Error while removing cached file: " + the reason.
    static void ClearAllCachedFiles();

    // Deletes the folder path with everything in it. Links inside it are removed, never
    // followed, so nothing outside the folder is touched; a missing folder is done. Returns
    // false with error set on failure.
    static bool DeleteDirectory(const std::string& path, std::string* error = nullptr);
};

}  // namespace colorwood
