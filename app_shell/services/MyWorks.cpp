#include "app_shell/services/MyWorks.h"

#include <cstdio>
#include <set>

#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"

namespace colorwood {

namespace {

std::string LastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Moves every file of from into to; a file whose name to already holds stays where it is.
void MoveAll(const std::string& from, const std::string& to) {
    const auto files = engine::io::Directory::ListFiles(from);
    if (!files || files->empty()) return;
    int moved = 0;
    for (const std::string& file : *files) {
        const std::string target = to + LastComponent(file);
        if (engine::io::File::Exists(target)) {
            engine::core::Log::Error("My Works: " + file + " stays in the cache folder: " + target +
                                     " already exists");
            continue;
        }
        // Both folders usually sit on one disk, where a rename is atomic; across disks the
        // bytes are copied and the old file removed only once the copy is safely written.
        if (std::rename(file.c_str(), target.c_str()) == 0) {
            ++moved;
            continue;
        }
        std::string error;
        const auto bytes = engine::io::File::ReadAllBytes(file, &error);
        if (bytes && engine::io::File::WriteAllBytes(target, *bytes, &error)) {
            engine::io::File::Delete(file);
            ++moved;
        } else {
            engine::core::Log::Error("My Works: cannot move " + file + ": " + error);
        }
    }
    if (moved > 0) {
        engine::core::Log::Info("My Works: moved " + std::to_string(moved) +
                                " pictures from the cache folder to " + to);
    }
}

}  // namespace

std::string MyWorks::OldFolder() { return engine::io::Paths::TemporaryCache() + "/My Works/"; }

std::string MyWorks::Folder() {
    const std::string folder = engine::io::Paths::PersistentData() + "/My Works/";
    // Once per data folder and run: tests and the program may point the paths elsewhere.
    static std::set<std::string> created;
    if (created.insert(folder).second) {
        std::string error;
        if (!engine::io::Directory::Create(folder, &error))
            engine::core::Log::Error("My Works: cannot create " + folder + ": " + error);
    }
    // The old place is emptied whenever pictures are found there (a cheap look when there is
    // none), so pictures an earlier version left are moved over before anything reads them.
    // A folder whose leftovers cannot move (a picture already in the new place wins) is looked
    // at no more in this run.
    static std::set<std::string> settled;
    const std::string old = OldFolder();
    if (!settled.count(old) && engine::io::Directory::Exists(old)) {
        MoveAll(old, folder);
        const auto left = engine::io::Directory::ListFiles(old);
        if (left && !left->empty()) settled.insert(old);
    }
    return folder;
}

}  // namespace colorwood
