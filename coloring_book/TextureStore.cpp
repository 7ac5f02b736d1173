/*
 * Saves a page's picture and its thumbnail as PNG files and reads the picture back, surviving
 * interruption between the steps. StorePicture encodes both, writes them under waiting names and
 * has PutInPlace rename them; the waiting picture is the sign that a pair is ready. Recover uses
 * that sign to finish or drop what an earlier run left, and LoadPicture runs it before looking for
 * the file. File names carry all the state, so the tags, the suffix and the order of writes and
 * renames must stay in step.
 */
#include "coloring_book/TextureStore.h"

#include <cstdio>
#include <cstring>

#include "app_shell/services/MyWorks.h"
#include "coloring_book/TextureScales.h"
#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/Paths.h"
#include "platform/io/PngCodec.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::Log;
using engine::render::Texture2D;

namespace {

// Rows top first, as files store them.
engine::io::Image ToImage(const Texture2D& texture) {
    // The texture's row 0 is the bottom one, so rows are copied in reverse: of 4 rows, row 0 goes
    // to row 3. Offsets into the image count bytes, while those into the texture count whole
    // pixels.
    engine::io::Image image;
    image.width = texture.width();
    image.height = texture.height();
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    image.rgba.resize(stride * static_cast<std::size_t>(image.height));
    const auto pixels = texture.Pixels();
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * stride,
                    pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width), stride);
    }
    return image;
}

// The reverse of ToImage. Both must have the same size, since only the image's is used for the
// offsets, and the caller has to call Apply afterwards.
void FromImage(const engine::io::Image& image, Texture2D& texture) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    auto pixels = texture.Pixels();
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * stride, stride);
    }
}

}  // namespace

std::string TextureStore::filePath() { return MyWorks::Folder(); }

// PutInPlace and Recover search file names for "_image_" and "_display_", so a change to either
// tag must be made there too.
std::string TextureStore::ImageTag(int category, int page) {
    return std::to_string(category) + "_image_" + std::to_string(page);
}

std::string TextureStore::DisplayTag(int category, int page) {
    return std::to_string(category) + "_display_" + std::to_string(page);
}

std::optional<std::vector<std::uint8_t>> TextureStore::EncodePng(const Texture2D* texture) {
    if (!texture || texture->IsEmpty() || !texture->isReadable()) return std::nullopt;
    std::string error;
    auto bytes = engine::io::PngCodec::Encode(ToImage(*texture), &error);
    if (!bytes) Log::Error("Artwork: cannot encode the picture: " + error);
    return bytes;
}

// The suffix goes after ".png": empty replaces the file itself, kNext writes a waiting file beside
// it.
bool TextureStore::WriteBytes(const std::string& tag, const std::vector<std::uint8_t>& bytes,
                              const char* suffix) {
    const std::string folder = filePath();
    std::string error;
    if (!engine::io::Directory::Exists(folder) && !engine::io::Directory::Create(folder, &error)) {
        Log::Error("Artwork: cannot create " + folder + ": " + error);
        return false;
    }
    if (!engine::io::File::WriteAllBytes(folder + tag + ".png" + suffix, bytes, &error)) {
        Log::Error("Artwork: cannot write " + tag + ".png: " + error);
        return false;
    }
    return true;
}

bool TextureStore::WriteTextureFile(const std::string& tag, const Texture2D* texture) {
    const auto bytes = EncodePng(texture);
    return bytes && WriteBytes(tag, *bytes);
}

bool TextureStore::WriteCompressedTexture(const std::string& tag, const Texture2D* texture) {
    if (!texture) return false;
    // The half is cut to whole pixels: 5 becomes 2, and 1 becomes 0, for which ResizeTexture
    // returns null and nothing is written.
    const auto half = TextureScales::ResizeTexture(*texture, TextureScales::ImageFilterMode::Average,
                                                   static_cast<int>(texture->width() * 0.5),
                                                   static_cast<int>(texture->height() * 0.5));
    return half && WriteTextureFile(tag, half.get());
}

// Until the renames in PutInPlace, the files already in place are untouched, so a failure to
// encode or write leaves the old pair in use.
bool TextureStore::StorePicture(int category, int page, const Texture2D& picture) {
    const auto image = EncodePng(&picture);
    if (!image) return false;
    const auto half = TextureScales::ResizeTexture(picture, TextureScales::ImageFilterMode::Average,
                                                   static_cast<int>(picture.width() * 0.5),
                                                   static_cast<int>(picture.height() * 0.5));
    const auto thumbnail = half ? EncodePng(half.get()) : std::nullopt;
    const std::string displayTag = DisplayTag(category, page);
    const std::string imageTag = ImageTag(category, page);
    // The thumbnail has to be waiting before the picture is, because a waiting picture tells
    // Recover that the pair can be put in place.
    if (thumbnail && !WriteBytes(displayTag, *thumbnail, kNext)) return false;
    // From here on the new pair is complete on disk: the picture's ".next" file says so.
    if (!WriteBytes(imageTag, *image, kNext)) {
        // Without its picture the waiting thumbnail is of no use, so it is taken back.
        engine::io::File::Delete(filePath() + displayTag + ".png" + kNext);
        return false;
    }
    // When a rename fails the waiting picture stays on disk, and the next Recover tries again.
    if (!PutInPlace(imageTag)) return false;
    Log::Info("Artwork: stored " + imageTag + ".png and its thumbnail");
    return true;
}

// Derives the thumbnail's tag from the picture's, so one name is enough to finish a pair. For
// "3_image_12" the split is at 1, and skipping the 7 characters of "_image_" leaves "12", giving
// "3_display_12".
bool TextureStore::PutInPlace(const std::string& imageTag) {
    const std::string folder = filePath();
    const std::size_t split = imageTag.find("_image_");
    if (split == std::string::npos) return false;
    const std::string displayTag = imageTag.substr(0, split) + "_display_" + imageTag.substr(split + 7);
    const std::string thumbnail = folder + displayTag + ".png";
    // No waiting thumbnail is not an error: an earlier run may have renamed it and stopped before
    // the picture.
    if (engine::io::File::Exists(thumbnail + kNext) && std::rename((thumbnail + kNext).c_str(), thumbnail.c_str()) != 0) {
        Log::Error("Artwork: cannot put " + displayTag + ".png in place");
        return false;
    }
    const std::string picture = folder + imageTag + ".png";
    // The picture is renamed last, since this removes the sign that the pair is unfinished. Done
    // first, an interruption here would leave a new picture with an old thumbnail and a waiting
    // thumbnail that Recover would drop.
    if (std::rename((picture + kNext).c_str(), picture.c_str()) != 0) {
        Log::Error("Artwork: cannot put " + imageTag + ".png in place");
        return false;
    }
    return true;
}

// Works in three passes: finish the pairs whose picture is waiting, delete leftover temporaries,
// then drop thumbnails still waiting. It must not run while a store is under way, as it would take
// that store's files for leftovers.
int TextureStore::Recover() {
    const std::string folder = filePath();
    if (!engine::io::Directory::Exists(folder)) return 0;
    const auto waiting = engine::io::Directory::ListFiles(folder, kNext);
    if (!waiting) return 0;
    int finished = 0;
    // Pictures first: a thumbnail's ".next" left after them belongs to a store cut short
    // before its picture was complete, and is dropped.
    for (const std::string& path : *waiting) {
        // Cutting by length relies on the listed paths beginning with folder exactly as filePath
        // gives it.
        const std::string name = path.substr(folder.size());
        if (name.find("_image_") == std::string::npos) continue;
        // "3_image_12.png.next" has 19 characters; less 4 and 5 for the endings, the first 10 are
        // the tag.
        const std::string tag = name.substr(0, name.size() - std::string(".png").size() - std::string(kNext).size());
        if (PutInPlace(tag)) {
            ++finished;
            Log::Info("Artwork: finished storing " + tag + ".png, cut short last time");
        }
    }
    // Temporaries of writes that a crash cut short.
    if (const auto all = engine::io::Directory::ListFiles(folder)) {
        for (const std::string& path : *all) {
            const std::string name = path.substr(folder.size());
            // All three marks are required, so finished pictures, waiting files and files set
            // aside are not matched.
            if (name.size() > 1 && name[0] == '.' && name.find(".png") != std::string::npos &&
                name.find(".tmp-") != std::string::npos)
                engine::io::File::Delete(path);
        }
    }
    for (const std::string& path : *waiting) {
        // The list was made before the first pass, so it still names thumbnails that have since
        // been renamed; the existence test passes over those.
        if (path.find("_display_") != std::string::npos && engine::io::File::Exists(path)) {
            engine::io::File::Delete(path);
            Log::Info("Artwork: dropped " + path.substr(folder.size()) + ", its picture was never complete");
        }
    }
    return finished;
}

// Takes the first free name, so an earlier file set aside is not overwritten. It only picks the
// name; the caller does the move.
std::string TextureStore::AsidePath(const std::string& path) {
    std::string aside = path + ".unreadable";
    for (int n = 2; engine::io::File::Exists(aside); ++n) aside = path + ".unreadable-" + std::to_string(n);
    return aside;
}

TextureStore::LoadResult TextureStore::LoadPicture(int category, int page, Texture2D& picture) {
    // A picture still waiting is newer than the one in place, so it has to be put there before the
    // path is tested and read.
    Recover();
    const std::string path = ImagePath(category, page);
    if (!engine::io::File::Exists(path)) return LoadResult::Missing;
    std::string error;
    std::optional<engine::io::Image> image;
    // A failed read, an empty file and a failed decode all leave image empty and error filled, and
    // so share the handling below.
    if (auto bytes = engine::io::File::ReadAllBytes(path, &error)) {
        if (bytes->empty()) {
            error = "the file is empty";
        } else {
            image = engine::io::ImageCodec::Decode(*bytes, engine::io::kSavedPicturePixels, &error);
        }
    }
    if (!image || !image->IsValid()) {
        const std::string aside = AsidePath(path);
        // Once moved, the path is free: the next load finds the page Missing, and a later store
        // does not replace the unreadable file.
        const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
        Log::Error("Artwork: the saved picture " + ImageTag(category, page) + ".png cannot be read (" + error +
                   "); the page opens as line art and the file is kept as " +
                   (moved ? aside : path + " (it could not be moved)"));
        return LoadResult::Unreadable;
    }
    // At equal size the bytes are copied directly, so saving and loading again does not blur the
    // picture.
    if (image->width == picture.width() && image->height == picture.height()) {
        FromImage(*image, picture);
        picture.Apply();
        return LoadResult::Loaded;
    }
    // The file is unpacked into a texture of its own size first, and picture is written only once
    // the scaling has succeeded.
    Texture2D saved(image->width, image->height);
    FromImage(*image, saved);
    const auto scaled = TextureScales::ResizeTexture(saved, TextureScales::ImageFilterMode::Biliner,
                                                     picture.width(), picture.height());
    if (!scaled) return LoadResult::Unreadable;
    picture.SetPixels32(scaled->Pixels());
    picture.Apply();
    Log::Info("Artwork: the saved picture " + ImageTag(category, page) + ".png is " + std::to_string(image->width) +
              "x" + std::to_string(image->height) + ", scaled to the page's " + std::to_string(picture.width()) +
              "x" + std::to_string(picture.height()));
    return LoadResult::Scaled;
}

}  // namespace colorwood
