/*
 * Keeps icon files in one folder under names derived by hashing, so storing, finding, loading and
 * deleting an icon all meet at the path CachedPath builds. CreateCasheFile prepares the folder
 * before it writes, and LoadImage reads the file back, decodes it and turns it into a texture. No
 * index is held in memory: the file system is the only state, so a lookup reflects what is on disk
 * at that moment.
 */
#include "cross_promo/TracingUtilities.h"

#include <sys/stat.h>

#include <optional>

#include "app_shell/kit/PictureTexture.h"
#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Md5.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::Log;
using engine::io::Directory;
using engine::io::File;

namespace {

// The folder without its final "/".
std::string Folder() {
    std::string folder = TracingUtilities::filePath();
    // The final "/" has to go because lstat on "Cache/" would resolve a link and report its
    // target, while on "Cache" it reports the link itself. Both link checks below depend on this.
    folder.pop_back();
    return folder;
}

// The size of the regular file at path (links followed), or nothing.
std::optional<std::size_t> FileSize(const std::string& path) {
    struct stat info {};
    // A directory at the path counts as nothing here, just like a missing file.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return static_cast<std::size_t>(info.st_size);
}

}  // namespace

std::string TracingUtilities::filePath() { return engine::io::Paths::TemporaryCache() + "/Cache/"; }

std::string TracingUtilities::CreateMD5(std::string_view name) {
    return engine::io::Md5::Hex(name);
}

std::string TracingUtilities::CachedPath(std::string_view name) {
    // The hash has a fixed length and no "/", so a name such as "a/b.png" still gives one file
    // directly in the folder.
    return filePath() + CreateMD5(name);
}

bool TracingUtilities::CreateCasheFile(std::string_view name, std::span<const std::uint8_t> bytes) {
    std::string error;
    // A link in the folder's place would lead the icons out of the cache: it goes first.
    struct stat info {};
    if (::lstat(Folder().c_str(), &info) == 0 && S_ISLNK(info.st_mode)) File::Delete(Folder());
    if (!Directory::Create(Folder(), &error)) {
        Log::Error("Icon cache: " + error);
        return false;
    }
    // This check comes after the folder is made, so a call with empty bytes can still create the
    // folder.
    if (bytes.empty()) {
        Log::Error("Faild Saving");
        return false;
    }
    if (!File::WriteAllBytes(CachedPath(name), bytes, &error)) {
        Log::Error("Icon cache: " + error);
        return false;
    }
    return true;
}

bool TracingUtilities::Exist(std::string_view name) { return File::Exists(CachedPath(name)); }

std::shared_ptr<engine::render::Texture2D> TracingUtilities::LoadImage(std::string_view name) {
    const std::string path = CachedPath(name);
    std::optional<std::size_t> size = FileSize(path);
    // A missing file is an ordinary cache miss, so it returns without logging or deleting.
    if (!size) return nullptr;
    std::string error;
    // The size is checked before reading, so an oversized file is never loaded into memory. A file
    // of exactly 4194304 bytes still passes.
    if (*size > kMaxIconBytes) {
        error = std::to_string(*size) + " bytes is over the " + std::to_string(kMaxIconBytes) +
                " byte limit";
    } else if (auto bytes = File::ReadAllBytes(path, &error)) {
        if (auto picture = engine::io::PngCodec::Decode(*bytes, kMaxIconSide, &error)) {
            // Success is the only way out of this chain. Every failed step falls through to the
            // shared log and delete below, with its reason in error.
            if (auto texture = TextureFromImage(*picture, std::string(name))) return texture;
            error = "no pixels";
        }
    }
    Log::Error("Icon cache: " + std::string(name) + " cannot be used (" + error + "); removed");
    File::Delete(path);
    return nullptr;
}

// Unlike ClearCache, this drops the result, so a failed delete goes unlogged.
void TracingUtilities::DeleteImage(std::string_view name) { File::Delete(CachedPath(name)); }

void TracingUtilities::ClearCache(std::string_view name) {
    std::string error;
    if (File::Delete(CachedPath(name), &error)) {
        Log::Info("Cached file has been cleared: " + std::string(name));
    } else {
        Log::Error("Error while removing cached file: " + error);
    }
}

void TracingUtilities::ClearAllCachedFiles() {
    std::string error;
    if (DeleteDirectory(Folder(), &error)) {
        Log::Info("All cached files has been cleared.");
    } else {
        Log::Error(" Error while removing cached file: " + error);
    }
}

bool TracingUtilities::DeleteDirectory(const std::string& path, std::string* error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return true;
    // A link where the folder should be is removed itself; what it points at is not ours.
    if (S_ISLNK(info.st_mode)) return File::Delete(path, error);
    return Directory::Delete(path, error);
}

}  // namespace colorwood
