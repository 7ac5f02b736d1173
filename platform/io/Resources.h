#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/io/Image.h"

// Only the names: io never includes or links the render and audio layers. The texture and clip
// loaders below are templates whose bodies are compiled where they are called, by code that
// includes render/Texture2D.h or audio/AudioClip.h and links those layers itself.
namespace engine::render {
class Texture2D;
}
namespace engine::audio {
class AudioClip;
}

namespace engine::io {

// The app's read-only resources: the pictures, sounds, level files and texts that the content
// tools put into one folder when the project builds. A resource is named by its path under that
// folder, with '/' between folders and without the file's extension ("Origine/Animals/cat",
// "Sounds/Close"); each loader tries the extensions of its kind in order.
//
// The root folder is, in order of precedence: the folder given to SetRoot; the environment
// variable COLORWOOD_RESOURCES when it is set and not empty; the installed program's folder,
// found from the running program's own path (bin/colorwood beside share/colorwood/resources
// under the same prefix) when it exists; the build's own resource folder.
//
// A path never leaves the root: absolute paths and paths with "..", "." or empty components
// are refused. A missing, refused or broken resource gives nullptr (or an empty optional) and
// one error line in the log, never a crash.
//
// Textures and clips are cached by path weakly: while anyone holds a loaded texture or clip,
// loading the same path again returns the same object; once the last holder lets it go it is
// freed and the next load reads the file again. Nothing stays in memory only because it was
// loaded once, which suits pages that are opened and left. Bytes and texts are not cached.
//
// Safe to call from any thread.
class Resources {
public:
    // Makes dir (made absolute against the working directory) the root. An empty dir restores
    // the default order above. Forgets the cache.
    static void SetRoot(const std::string& dir);
    // The root in use now, absolute, without a trailing slash.
    static std::string Root();

    // Where an installed program at executablePath keeps its resources: the folder that holds
    // it, then the install's relative path from programs to resources
    // ("../share/colorwood/resources"), made absolute and normal. Not checked for existence.
    static std::string InstalledRootFor(const std::string& executablePath);
    // The running program's own path, or empty when the system does not say.
    static std::string ExecutablePath();

    // True when path is a resource path that stays inside the root (see the class comment).
    static bool IsSafePath(std::string_view path);

    // The bytes of path + ".bytes", else of path exactly as given (a file name with its
    // extension).
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
    // The text of path + ".txt", path + ".json", else of path exactly as given.
    static std::optional<std::string> LoadText(std::string_view path);

    // The picture at path + ".png", else path + ".jpg", decoded into a new texture of
    // TextureT (render::Texture2D) with its rows turned bottom first; its name is the path's
    // last component. A picture of more than kResourcePixels is refused. Cached as the class
    // comment says.
    template <class TextureT = render::Texture2D>
    static std::shared_ptr<TextureT> LoadTexture(std::string_view path);

    // The sound at path + ".wav", parsed by ClipT::FromWav (audio::AudioClip); the clip's name
    // is the path's last component. Cached as the class comment says.
    template <class ClipT = audio::AudioClip>
    static std::shared_ptr<ClipT> LoadAudioClip(std::string_view path);

    // The resource names directly in folder (a resource path; "" is the root) whose files end
    // in extension (".wav"), without it, in natural order: digit runs compare as numbers, so
    // "2" comes before "10". Empty when the folder is missing or refused (logged).
    static std::vector<std::string> List(std::string_view folder, std::string_view extension);

    // The resources asked for since the last call that could not be had (missing, refused or
    // broken), each as its kind and quoted path ("texture \"UI/Star\""), oldest first; and
    // forgets them. A scripted run fails on them: a picture the app names and the build lacks
    // is a broken app.
    static std::vector<std::string> TakeFailures();

    // Forgets every cached texture and clip; holders keep theirs.
    static void ClearCache();

    // The last component of a resource path ("cat" for "Origine/Animals/cat").
    static std::string LastComponent(std::string_view path);

private:
    struct Found {
        std::string file;  // the full file path that was read
        std::vector<std::uint8_t> bytes;
    };

    // Reads the first of path + each extension that exists ("" means path as given). Logs one
    // line naming kind and returns nothing for a refused path, a missing file or a failed read.
    static std::optional<Found> Read(std::string_view path, std::string_view kind,
                                     std::initializer_list<std::string_view> extensions);
    // Decodes a picture resource; logs and returns nothing when it cannot.
    static std::optional<Image> ReadImage(std::string_view path);
    static void LogBroken(std::string_view kind, std::string_view path, const std::string& file,
                          std::string_view reason);

    static std::shared_ptr<void> FindCached(const std::string& key);
    static void Remember(const std::string& key, const std::shared_ptr<void>& value);
    template <class T>
    static std::string CacheKey(std::string_view path) {
        return std::string(typeid(T).name()) + '\n' + Root() + '\n' + std::string(path);
    }
};

template <class TextureT>
std::shared_ptr<TextureT> Resources::LoadTexture(std::string_view path) {
    const std::string key = CacheKey<TextureT>(path);
    if (auto cached = FindCached(key)) return std::static_pointer_cast<TextureT>(cached);

    std::optional<Image> image = ReadImage(path);
    if (!image) return nullptr;
    auto texture = std::make_shared<TextureT>(image->width, image->height);
    std::span<core::Color32> pixels = texture->Pixels();
    const auto width = static_cast<std::size_t>(image->width);
    const auto height = static_cast<std::size_t>(image->height);
    if (pixels.size() != width * height) {
        LogBroken("texture", path, {}, "the texture cannot hold a picture of this size");
        return nullptr;
    }
    // Files store the top row first; textures keep the bottom row first.
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* source = image->rgba.data() + (height - 1 - y) * width * 4;
        core::Color32* target = pixels.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            target[x] = {source[4 * x], source[4 * x + 1], source[4 * x + 2], source[4 * x + 3]};
        }
    }
    texture->name = LastComponent(path);
    Remember(key, texture);
    return texture;
}

template <class ClipT>
std::shared_ptr<ClipT> Resources::LoadAudioClip(std::string_view path) {
    const std::string key = CacheKey<ClipT>(path);
    if (auto cached = FindCached(key)) return std::static_pointer_cast<ClipT>(cached);

    std::optional<Found> found = Read(path, "audio clip", {".wav"});
    if (!found) return nullptr;
    std::string error;
    std::shared_ptr<ClipT> clip = ClipT::FromWav(LastComponent(path), found->bytes, error);
    if (!clip) {
        LogBroken("audio clip", path, found->file, error);
        return nullptr;
    }
    Remember(key, clip);
    return clip;
}

}  // namespace engine::io
