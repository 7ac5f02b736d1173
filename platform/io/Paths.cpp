#include "platform/io/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Directory.h"

namespace engine::io {

namespace {

std::mutex g_mutex;
std::string g_root;
// Folders whose creation failed and was logged, so a getter called every frame reports an
// unwritable folder once, not once per call.
std::set<std::string> g_reported;

}  // namespace

std::string Paths::HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 &&
        result != nullptr && result->pw_dir != nullptr && result->pw_dir[0] == '/') {
        return result->pw_dir;
    }
    // No home at all (a bare service account): keep the files somewhere writable.
    return "/tmp";
}

std::string Paths::XdgBase(const char* variable, const char* homeRelativeFallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    return HomeDirectory() + "/" + homeRelativeFallback;
}

namespace {

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string MakeAbsolute(const std::string& dir) {
    if (dir.empty() || dir[0] == '/') {
        return StripTrailingSlashes(dir);
    }
    std::vector<char> buffer(4096);
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        return StripTrailingSlashes(dir);
    }
    return StripTrailingSlashes(std::string(buffer.data()) + "/" + dir);
}

// Checked on every call (one stat) because app code may delete a folder it owns, such as
// the icon cache, and expects the next write to find its parent again.
std::string Ensure(std::string path) {
    if (Directory::Exists(path)) {
        return path;
    }
    std::string error;
    if (!Directory::Create(path, &error)) {
        std::lock_guard lock(g_mutex);
        if (g_reported.insert(path).second) {
            core::Log::Error("Could not create the folder " + path + ": " + error);
        }
    }
    return path;
}

}  // namespace

void Paths::SetRoot(const std::string& dir) {
    std::string absolute = MakeAbsolute(dir);
    std::lock_guard lock(g_mutex);
    g_root = absolute;
    g_reported.clear();
}

std::string Paths::Root() {
    std::lock_guard lock(g_mutex);
    return g_root;
}

std::string Paths::PersistentData() {
    std::string root = Root();
    if (!root.empty()) {
        return Ensure(root + "/data");
    }
    return Ensure(StripTrailingSlashes(XdgBase("XDG_DATA_HOME", ".local/share")) + "/colorwood");
}

std::string Paths::TemporaryCache() {
    std::string root = Root();
    if (!root.empty()) {
        return Ensure(root + "/cache");
    }
    return Ensure(StripTrailingSlashes(XdgBase("XDG_CACHE_HOME", ".cache")) + "/colorwood");
}

}  // namespace engine::io
