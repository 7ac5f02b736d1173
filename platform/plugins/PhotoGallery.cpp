/*
 * Saves pictures as new files in an album folder below the Pictures folder. A texture is checked
 * and encoded to PNG first, while a source file is read and copied byte for byte; both then go
 * through StoreNewFile, which finds a free name, and Finish, which logs the outcome and runs the
 * callback. Encoding problems are thrown before any file is created, and later failures travel as
 * an error text to the callback. The folder override is the one piece of shared state.
 */
#include "platform/plugins/PhotoGallery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/GalleryNames.h"
#include "platform/render/Texture2D.h"

namespace engine::plugins {

namespace {

// Empty stands for no override; PicturesFolder then looks up the user's own folder.
std::string g_picturesFolder;

// Enough free names for a child saving many pictures a minute for years; past it the save
// fails with a message instead of looping on.
constexpr int kMaxNumberedNames = 10000;

std::string UserPicturesFolder() {
    std::string home = io::Paths::HomeDirectory();
    std::string config = io::Paths::XdgBase("XDG_CONFIG_HOME", ".config");
    std::optional<std::string> userDirs = io::File::ReadAllText(config + "/user-dirs.dirs");
    const char* environment = std::getenv("XDG_PICTURES_DIR");
    std::optional<std::string_view> fileText;
    // The view points into userDirs, which therefore has to stay alive until PicturesFolderFrom
    // returns.
    if (userDirs) fileText = *userDirs;
    std::optional<std::string_view> environmentValue;
    // getenv gives null for an unset variable, and a string_view must not be built from null.
    if (environment != nullptr) environmentValue = environment;
    return GalleryNames::PicturesFolderFrom(fileText, environmentValue, home);
}

// Writes bytes as a new file albumFolder/name, taking the first free numbered name. The name
// is claimed with an exclusive create, so a file that appears meanwhile is never replaced;
// the bytes then replace the claimed empty file atomically.
bool StoreNewFile(std::span<const std::uint8_t> bytes, const std::string& album,
                  const std::string& fileName, std::string& path, std::string& error) {
    std::string folder = PhotoGallery::PicturesFolder() + "/" + GalleryNames::AlbumFolder(album);
    if (!io::Directory::Create(folder, &error)) return false;
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        std::string candidate = folder + "/" + GalleryNames::Numbered(fileName, n);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another number. Other errors, such as a folder that
            // cannot be written, would come back for the next name too, so they end the save.
            if (errno == EEXIST) continue;
            error = "cannot create " + candidate + ": " + std::strerror(errno);
            return false;
        }
        ::close(fd);
        // On failure the claimed file is removed again, so no empty picture stays in the album and
        // the name is free for the next try.
        if (!io::File::WriteAllBytes(candidate, bytes, &error)) {
            ::unlink(candidate.c_str());
            return false;
        }
        path = candidate;
        return true;
    }
    error = "every name up to \"" + GalleryNames::Numbered(fileName, kMaxNumberedNames) +
            "\" is taken in " + folder;
    return false;
}

// Common end of both kinds of save. error is read only when ok is false, and the log line is
// written before the callback runs.
void Finish(bool ok, const std::string& path, const std::string& error, const std::string& album,
            const std::string& fileName, const PhotoGallery::SaveCallback& callback) {
    if (ok) {
        core::Log::Info("PhotoGallery: saved " + path);
    } else {
        core::Log::Error("PhotoGallery: cannot save \"" + fileName + "\" into the album \"" +
                         album + "\": " + error);
    }
    // Calling an empty std::function throws bad_function_call, hence the test.
    if (callback) callback(ok, ok ? path : std::string());
}

}  // namespace

void PhotoGallery::SaveImageToGallery(const render::Texture2D& texture, const std::string& album,
                                      const std::string& fileName, const SaveCallback& callback) {
    // Both checks come before the pixels are touched and before a file is claimed, so a throw
    // leaves nothing behind on disk.
    if (texture.IsEmpty()) {
        throw GalleryError("PhotoGallery: the texture for \"" + fileName + "\" is empty");
    }
    if (!texture.isReadable()) {
        throw GalleryError("PhotoGallery: the texture for \"" + fileName +
                           "\" is not readable on the CPU");
    }
    std::string error;
    // Texture rows run bottom up; the encoder takes them in that order.
    const std::span<const core::Color32> pixels = texture.Pixels();
    // The pixels are passed as raw bytes, which relies on Color32 being exactly four bytes: a 2 by
    // 3 texture has 6 pixels and gives 24 bytes.
    std::optional<std::vector<std::uint8_t>> png = io::PngCodec::EncodeRows(
        {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4}, texture.width(),
        texture.height(), io::PngCodec::RowOrder::BottomFirst, &error);
    if (!png) {
        throw GalleryError("PhotoGallery: cannot encode \"" + fileName + "\": " + error);
    }
    std::string path;
    // From here on a failure is reported through the callback and no longer thrown as
    // GalleryError.
    bool ok = StoreNewFile(*png, album, GalleryNames::PictureFile(fileName), path, error);
    Finish(ok, path, error, album, fileName, callback);
}

void PhotoGallery::SaveImageToGallery(const std::shared_ptr<const render::Texture2D>& texture,
                                      const std::string& album, const std::string& fileName,
                                      const SaveCallback& callback) {
    if (!texture) {
        throw GalleryError("PhotoGallery: no texture for \"" + fileName + "\"");
    }
    SaveImageToGallery(*texture, album, fileName, callback);
}

void PhotoGallery::SaveImageFileToGallery(const std::string& sourcePath, const std::string& album,
                                          const std::string& fileName,
                                          const SaveCallback& callback) {
    std::string error;
    std::string path;
    std::optional<std::vector<std::uint8_t>> bytes = io::File::ReadAllBytes(sourcePath, &error);
    bool ok = false;
    if (bytes) {
        // The size test comes first so that a file shorter than three bytes is not indexed past
        // its end.
        bool isJpeg =
            bytes->size() >= 3 && (*bytes)[0] == 0xFF && (*bytes)[1] == 0xD8 && (*bytes)[2] == 0xFF;
        if (io::PngCodec::HasSignature(*bytes) || isJpeg) {
            // The extension follows the contents, not the name of the source.
            std::string name = GalleryNames::PictureFile(fileName, isJpeg ? ".jpg" : ".png");
            ok = StoreNewFile(*bytes, album, name, path, error);
        } else {
            error = sourcePath + " is neither a PNG nor a JPEG file";
        }
    }
    Finish(ok, path, error, album, fileName, callback);
}

// Trailing slashes are dropped, so "/tmp/pics//" becomes "/tmp/pics". A lone "/" is kept, because
// stripping it would leave the empty string that means no override.
void PhotoGallery::SetPicturesFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    g_picturesFolder = std::move(folder);
}

std::string PhotoGallery::PicturesFolder() {
    return g_picturesFolder.empty() ? UserPicturesFolder() : g_picturesFolder;
}

}  // namespace engine::plugins
