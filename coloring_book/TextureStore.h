#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {
class Texture2D;
}

namespace colorwood {

// The artwork files of the coloring book: for each page the child has left, the full picture
// (category + "_image_" + page + ".png", which also marks the page as colored) and its
// half-size thumbnail (category + "_display_" + page + ".png") for the home screen and the
// page grid, in the folder filePath(): the persistent data folder + "/My Works/", since the
// child's pictures must survive a cleared cache.
//
// The two files of a page change together. Both are first written in full beside the old ones
// (NAME.png.next, each atomically: temporary, sync, rename), then put in place, the thumbnail
// first; a picture's ".next" file still there means that step was cut short, and Recover
// finishes it (before anything reads the files: at launch and when a page opens). So after a
// crash at any instant the page has its old picture and thumbnail or its new ones, never one of
// each. A saved picture that cannot be read is moved aside (never deleted) and the page opens
// as its line art. Main thread, except StorePicture, which touches only the picture it is
// given and the files and runs on the artwork writer's thread when a page is left
// (ArtworkWriter; nothing reads or writes the artwork files meanwhile). The files may be
// read from any thread.
class TextureStore {
public:
    TextureStore() = delete;

    // The artwork folder, with a trailing "/".
    static std::string filePath();
    static std::string ImageTag(int category, int page);
    static std::string DisplayTag(int category, int page);
    static std::string ImagePath(int category, int page) { return filePath() + ImageTag(category, page) + ".png"; }
    static std::string DisplayPath(int category, int page) { return filePath() + DisplayTag(category, page) + ".png"; }

    // The texture as an 8-bit RGBA PNG (top row first); empty for no texture or a failure.
    static std::optional<std::vector<std::uint8_t>> EncodePng(const engine::render::Texture2D* texture);

    // texture as filePath() + tag + ".png"; false (logged) when it could not be written, and
    // for no texture. Creates the folder when it is missing.
    static bool WriteTextureFile(const std::string& tag, const engine::render::Texture2D* texture);
    // The same for the texture downscaled to half its size (box average); a texture whose half
    // size is 0 pixels on a side writes nothing.
    static bool WriteCompressedTexture(const std::string& tag, const engine::render::Texture2D* texture);

    // Both files of a page, thumbnail first (the operation behind RenderYourArt). Both PNGs are
    // encoded before either file is replaced.
    static bool StorePicture(int category, int page, const engine::render::Texture2D& picture);

    enum class LoadResult {
        Missing,     // no saved picture: the page is fresh
        Loaded,      // the saved picture, at the page's size
        Scaled,      // the saved picture had another size and was scaled to the page's
        Unreadable,  // empty, cut short, not a picture, too large: moved aside and logged
    };
    // Reads the page's saved picture into picture (whose size is the page's). For Missing and
    // Unreadable picture is not changed.
    static LoadResult LoadPicture(int category, int page, engine::render::Texture2D& picture);

    // Finishes or drops every store that was cut short in the artwork folder; returns how many
    // pages it finished. Logged when there was something to do.
    static int Recover();

    // Where an unreadable file at path is moved: path + ".unreadable", or with "-2", "-3" ...
    // when earlier ones are there.
    static std::string AsidePath(const std::string& path);

    // The suffix of a file waiting to be put in place.
    static constexpr const char* kNext = ".next";

private:
    static bool WriteBytes(const std::string& tag, const std::vector<std::uint8_t>& bytes,
                           const char* suffix = "");
    static bool PutInPlace(const std::string& tag);
};

}  // namespace colorwood
