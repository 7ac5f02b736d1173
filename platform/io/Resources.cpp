/*
 * Finds resource files under one root folder and loads them as bytes, text or pictures. Each
 * loader goes through Read, which checks the path as text, tries a list of extensions in order and
 * logs what went wrong. The chosen root, a cache of weak references and the list of failures are
 * shared by the whole process behind one mutex. The loaders do not touch the cache themselves; it
 * is reached through FindCached and Remember.
 */
#include "platform/io/Resources.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/ImageCodec.h"

#ifndef COLORWOOD_RESOURCE_DIR
#define COLORWOOD_RESOURCE_DIR "resources"
#endif
#ifndef COLORWOOD_INSTALLED_RESOURCES
#define COLORWOOD_INSTALLED_RESOURCES "../share/colorwood/resources"
#endif

namespace engine::io {
namespace {

// The mutex guards every other field. It is not recursive, so no function here may call another
// that locks it while holding it.
struct State {
    std::mutex mutex;
    std::string root;  // from SetRoot; empty for the default order
    // Weak references, so the cache alone keeps nothing alive. The type is erased, so whoever
    // casts an entry back must know from the key what was stored.
    std::map<std::string, std::weak_ptr<void>> cache;
    std::vector<std::string> failed;  // resources asked for and not had, since the last take
};


State& GetState() {
    static State state;
    return state;
}

// Takes the lock itself, so it must be called without it. Repeated failures are not merged: a
// resource asked for twice is listed twice.
void RememberFailure(std::string_view kind, std::string_view path) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.failed.push_back(std::string(kind) + " \"" + std::string(path) + "\"");
}

// Normalizes by text alone, without resolving symbolic links: with the working directory /home,
// "a/../res/" becomes "/home/res". If the working directory cannot be had, dir is normalized as
// given.
std::string Absolute(const std::string& dir) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(dir, error);
    if (error) path = dir;
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Compares names so that runs of digits count as numbers ("Voice/2" before "Voice/10").
bool NaturalLess(const std::string& a, const std::string& b) {
    // For "Voice/2" and "Voice/10" the loop walks the equal "Voice/", then meets digit runs of
    // lengths 1 and 2 and answers true, because 1 < 2.
    std::size_t i = 0;
    std::size_t j = 0;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            // Leading zeros do not change the number; a longer run of significant digits is
            // the larger number.
            std::size_t startA = i;
            // Stopping one short of the end keeps the last digit, so "000" is compared as "0" and
            // not as an empty run.
            std::size_t startB = j;
            while (startA + 1 < endA && a[startA] == '0') ++startA;
            while (startB + 1 < endB && b[startB] == '0') ++startB;
            const std::size_t lengthA = endA - startA;
            const std::size_t lengthB = endB - startB;
            if (lengthA != lengthB) return lengthA < lengthB;
            // With equal lengths, comparing digits as text gives the numeric order, and no run is
            // too long because nothing is converted to an integer.
            const int order = a.compare(startA, lengthA, b, startB, lengthB);
            if (order != 0) return order < 0;
            // Equal numbers with different zero padding still need an order: "7" comes before
            // "07".
            if (endA - i != endB - j) return endA - i < endB - j;
            i = endA;
            j = endB;
        } else {
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    // One name is used up here, so the one with less left goes first. Equal names give false, as
    // std::sort requires.
    return a.size() - i < b.size() - j;
}

std::string Quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 misreads "literal" + std::string(...) as an overlapping
    // copy under -O2.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

}  // namespace

// The cache is emptied with the change, so objects loaded from the old root are not found again;
// those who hold them keep them.
void Resources::SetRoot(const std::string& dir) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.root = dir.empty() ? std::string() : Absolute(dir);
    state.cache.clear();
}

std::string Resources::Root() {
    State& state = GetState();
    {
        // The lock ends with this block, so the environment and file system lookups below run
        // without it.
        std::lock_guard lock(state.mutex);
        if (!state.root.empty()) return state.root;
    }
    // Read again on each call, and an empty value counts as unset.
    const char* fromEnvironment = std::getenv("COLORWOOD_RESOURCES");
    if (fromEnvironment != nullptr && fromEnvironment[0] != '\0') return Absolute(fromEnvironment);
    // An installed program never reads the build tree it came from, even if that still exists.
    static const std::string installed = [] {
        // Worked out once, on the first call that gets this far; an installed folder that appears
        // later is not noticed.
        const std::string executable = ExecutablePath();
        if (executable.empty()) return std::string();
        const std::string root = InstalledRootFor(executable);
        return Directory::Exists(root) ? root : std::string();
    }();
    if (!installed.empty()) return installed;
    return Absolute(COLORWOOD_RESOURCE_DIR);
}

// With the default setting, "/usr/bin/app" gives "/usr/bin/../share/colorwood/resources",
// normalized to "/usr/share/colorwood/resources".
std::string Resources::InstalledRootFor(const std::string& executablePath) {
    const std::filesystem::path folder = std::filesystem::path(executablePath).parent_path();
    return Absolute((folder / COLORWOOD_INSTALLED_RESOURCES).string());
}

std::string Resources::ExecutablePath() {
    std::error_code error;
    // Linux exposes the running program as this link. On failure the empty result makes Root skip
    // the installed folder.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "a/" the second pass
    // starts at 2 and finds an empty component.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Resources::LastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The first extension whose file exists decides: if that file cannot be read, the search ends
// there and later extensions are not tried. A refused path is logged but not added to the
// failures.
std::optional<Resources::Found> Resources::Read(
    std::string_view path, std::string_view kind,
    std::initializer_list<std::string_view> extensions) {
    if (!IsSafePath(path)) {
        core::Log::Error("Resources: refused the " + std::string(kind) + " path " + Quoted(path) +
                         ": a resource path names a file inside the resource folder");
        return std::nullopt;
    }
    const std::string root = Root();
    std::string tried;
    for (std::string_view extension : extensions) {
        const std::string file = root + "/" + std::string(path) + std::string(extension);
        if (!File::Exists(file)) {
            tried +=
                (tried.empty() ? "" : ", ") + Quoted(std::string(path) + std::string(extension));
            continue;
        }
        std::string error;
        std::optional<std::vector<std::uint8_t>> bytes = File::ReadAllBytes(file, &error);
        if (!bytes) {
            LogBroken(kind, path, file, error);
            return std::nullopt;
        }
        return Found{file, std::move(*bytes)};
    }
    RememberFailure(kind, path);
    core::Log::Error("Resources: no " + std::string(kind) + " " + Quoted(path) + " (looked for " +
                     tried + " in " + root + ")");
    return std::nullopt;
}

// Also used once Read has succeeded but the contents turn out unusable, so such a resource still
// reaches TakeFailures.
void Resources::LogBroken(std::string_view kind, std::string_view path, const std::string& file,
                          std::string_view reason) {
    RememberFailure(kind, path);
    core::Log::Error("Resources: cannot load the " + std::string(kind) + " " + Quoted(path) +
                     (file.empty() ? std::string() : " from " + file) + ": " + std::string(reason));
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    // The empty extension comes last, so a path that already carries its full file name works too.
    std::optional<Found> found = Read(path, "bytes", {".bytes", ""});
    if (!found) return std::nullopt;
    return std::move(found->bytes);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::optional<Found> found = Read(path, "text", {".txt", ".json", ""});
    if (!found) return std::nullopt;
    return std::string(found->bytes.begin(), found->bytes.end());
}

std::optional<Image> Resources::ReadImage(std::string_view path) {
    std::optional<Found> found = Read(path, "texture", {".png", ".jpg"});
    if (!found) return std::nullopt;
    std::string error;
    std::optional<Image> image = ImageCodec::Decode(found->bytes, kResourcePixels, &error);
    if (!image || !image->IsValid()) {
        // The decoder may give no message when the image is merely invalid, hence the fallback
        // text.
        LogBroken("texture", path, found->file, error.empty() ? "not a picture" : error);
        return std::nullopt;
    }
    return image;
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view extension) {
    // An empty folder is allowed here and means the root itself.
    if (!folder.empty() && !IsSafePath(folder)) {
        core::Log::Error("Resources: refused the folder path " + Quoted(folder) +
                         ": a resource path names a folder inside the resource folder");
        return {};
    }
    std::string dir = Root();
    if (!folder.empty()) {
        dir.push_back('/');
        dir.append(folder);
    }
    std::string error;
    std::optional<std::vector<std::string>> files = Directory::ListFiles(dir, extension, &error);
    if (!files) {
        core::Log::Error("Resources: cannot list the folder " + Quoted(folder) + ": " + error);
        return {};
    }
    std::vector<std::string> names;
    for (const std::string& file : *files) {
        std::string name = LastComponent(file);
        // Relies on each listed file ending in extension: "10.png" with ".png" is cut from 6
        // characters to 2, leaving "10".
        name.resize(name.size() - extension.size());
        // A file named just like the extension has no name left and is dropped.
        if (!name.empty()) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

void Resources::ClearCache() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.cache.clear();
}

std::vector<std::string> Resources::TakeFailures() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // Hands over the list and leaves an empty one, so each failure is reported once.
    return std::exchange(state.failed, {});
}

std::shared_ptr<void> Resources::FindCached(const std::string& key) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    auto it = state.cache.find(key);
    if (it == state.cache.end()) return nullptr;
    // Locking the weak reference checks and takes ownership in one step, so the object cannot
    // vanish before it is returned. A dead entry is removed and null returned, as for an unknown
    // key.
    std::shared_ptr<void> value = it->second.lock();
    if (!value) state.cache.erase(it);
    return value;
}

void Resources::Remember(const std::string& key, const std::shared_ptr<void>& value) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // Drop entries whose holders are all gone, so the map does not grow with every page ever
    // opened.
    for (auto it = state.cache.begin(); it != state.cache.end();) {
        // Erasing invalidates the iterator, so the loop continues from the one erase returns.
        it = it->second.expired() ? state.cache.erase(it) : std::next(it);
    }
    // Replaces any entry already under this key.
    state.cache[key] = value;
}

}  // namespace engine::io
