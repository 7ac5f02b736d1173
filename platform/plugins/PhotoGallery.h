#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/render/Forward.h"

namespace engine::plugins {

// Raised by PhotoGallery when the picture itself cannot be encoded (no texture, an empty one,
// or one whose pixels the CPU may not read), so the caller can make a plain copy and try again.
class GalleryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device's photo gallery: pictures saved into named albums. On the desktop the gallery is
// the user's Pictures folder (XDG_PICTURES_DIR, else ~/Pictures, or the folder set with
// SetPicturesFolder), one subfolder per album, one PNG file per picture. An existing file is
// never overwritten: the next free name "name (2).png", "name (3).png" ... is taken. Album and
// file names are cleaned (GalleryNames), so no name leaves the Pictures folder.
//
// The completion callback runs exactly once, on the calling (main) thread, before the save
// call returns, with success and the saved file's path (empty on failure). A file-system
// failure is logged and reported through the callback; only a picture that cannot be encoded
// raises GalleryError, and then the callback does not run. Main thread only.
class PhotoGallery {
public:
    using SaveCallback = std::function<void(bool success, const std::string& path)>;

    // Saves texture (row 0 the bottom row; the file is written top row first) as album/
    // fileName, ".png" added when missing. Throws GalleryError for a texture that cannot be
    // encoded. callback may be empty.
    static void SaveImageToGallery(const render::Texture2D& texture, const std::string& album,
                                   const std::string& fileName, const SaveCallback& callback);
    static void SaveImageToGallery(const std::shared_ptr<const render::Texture2D>& texture,
                                   const std::string& album, const std::string& fileName,
                                   const SaveCallback& callback);

    // Copies a PNG or JPEG file into the album as fileName (".png" or ".jpg" by the file's
    // contents, added when missing). A missing or unreadable source, or one that is neither
    // PNG nor JPEG, is a failure reported through the callback.
    static void SaveImageFileToGallery(const std::string& sourcePath, const std::string& album,
                                       const std::string& fileName, const SaveCallback& callback);

    // The folder holding the albums; an empty folder returns to the user's Pictures folder.
    static void SetPicturesFolder(std::string folder);
    // The folder set, or the user's Pictures folder read from user-dirs.dirs on each call.
    static std::string PicturesFolder();
};

}  // namespace engine::plugins
