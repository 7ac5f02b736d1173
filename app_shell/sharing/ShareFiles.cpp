/*
 * Turns a finished texture into an image file on disk and passes that file to the share sheet.
 * WriteShareFile clears old share files, encodes and writes, and returns the path; OpenShareSheet
 * is then given a path and polls until the file is there. Failures come back as an empty optional
 * with a reason, which WriteShareFile logs under the caller's name.
 */
#include "app_shell/sharing/ShareFiles.h"

#include "app_shell/sharing/ShareNames.h"
#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Image.h"
#include "platform/io/JpegCodec.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/ShareSheet.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::Log;

namespace {

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ShareFiles::ImageType ShareFiles::TypeOf(std::string_view fileType) {
    // The match is exact and case-sensitive, so "PNG" gives Jpeg as well.
    return fileType == "png" ? ImageType::Png : ImageType::Jpeg;
}

const char* ShareFiles::Extension(ImageType type) {
    return type == ImageType::Png ? ".png" : ".jpg";
}

std::optional<std::vector<std::uint8_t>> ShareFiles::Encode(
    const engine::render::Texture2D& texture, ImageType type, std::string& error) {
    if (texture.IsEmpty()) {
        error = "the picture is empty";
        return std::nullopt;
    }
    if (!texture.isReadable()) {
        error = "the picture cannot be read on the CPU";
        return std::nullopt;
    }
    std::span<const engine::core::Color32> pixels = texture.Pixels();
    // The PNG branch passes the texture's memory on without a copy, which relies on Color32 being
    // exactly four bytes in r, g, b, a order.
    if (type == ImageType::Png) {
        // Texture rows run bottom up; the PNG encoder takes them in that order.
        return engine::io::PngCodec::EncodeRows(
            {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4},
            texture.width(), texture.height(), engine::io::PngCodec::RowOrder::BottomFirst, &error);
    }
    engine::io::Image image;
    image.width = texture.width();
    image.height = texture.height();
    // The cast comes first so that the whole product is computed in size_t and cannot overflow
    // int.
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        // Texture rows run bottom up, file rows top down.
        const engine::core::Color32* source =
            pixels.data() + static_cast<std::size_t>(y) * image.width;
        // Mirrors the row: in a picture 4 rows high, texture row 0 goes to file row 3 and row 3 to
        // file row 0.
        std::uint8_t* target =
            image.rgba.data() + static_cast<std::size_t>(image.height - 1 - y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            target[4 * x + 0] = source[x].r;
            target[4 * x + 1] = source[x].g;
            target[4 * x + 2] = source[x].b;
            target[4 * x + 3] = source[x].a;
        }
    }
    return engine::io::JpegCodec::Encode(image, 90, &error);
}

int ShareFiles::DeleteEarlierShares(const std::string& folder) {
    std::string error;
    const auto files = engine::io::Directory::ListFiles(folder, {}, &error);
    if (!files) {
        Log::Error("Share: cannot list " + folder + ": " + error);
        // A folder that cannot be listed counts as nothing deleted, so the caller goes on to write
        // its file.
        return 0;
    }
    int deleted = 0;
    for (const std::string& file : *files) {
        // The listing gives paths while the name patterns cover the bare name, so the folder is
        // cut off first.
        if (!ShareNames::IsShareLeftover(NameOf(file))) continue;
        if (engine::io::File::Delete(file, &error)) {
            ++deleted;
        } else {
            Log::Error("Share: cannot delete an earlier share file: " + error);
        }
    }
    return deleted;
}

std::optional<std::string> ShareFiles::WriteShareFile(const engine::render::Texture2D* texture,
                                                      const std::string& folder,
                                                      const std::string& fileName,
                                                      const std::string& who) {
    // Must run before the write: a name made by ShareNames::ShareFile counts as a leftover itself,
    // so cleaning up afterwards would delete the new file. It also runs when there is no picture
    // to write.
    DeleteEarlierShares(folder);
    // This text is logged only for a null texture; Encode and WriteAllBytes report their own
    // reasons through the same string.
    std::string error = "there is no picture";
    std::optional<std::vector<std::uint8_t>> png;
    if (texture != nullptr) png = Encode(*texture, ImageType::Png, error);
    const std::string path = folder + "/" + fileName;
    if (!png || !engine::io::File::WriteAllBytes(path, *png, &error)) {
        Log::Error(who + ": nothing to share, the picture was not written: " + error);
        return std::nullopt;
    }
    return path;
}

// Both strings are taken by value because the routine lives on across its waits, when a caller's
// strings may be gone.
engine::core::Routine ShareFiles::OpenShareSheet(std::string path, std::string who) {
    // The check precedes the wait, so a file already on disk is shared without delay.
    for (int poll = 0; poll < kMaxPolls; ++poll) {
        if (engine::io::File::Exists(path)) {
            // The share sheet logs its own failure; a failed share leaves the screen as it is.
            engine::plugins::ShareSheet().AddFile(path).SetTitle(kShareTitle).Show();
            co_return;
        }
        co_await engine::core::WaitForSeconds{kPollSeconds};
    }
    Log::Error(who + ": the share was given up, " + path + " never appeared");
}

}  // namespace colorwood
