#pragma once

#include <string>

namespace engine::io {

// The app's two folders: the persistent data folder (the child's saved work, preferences,
// progress thumbnails) and the temporary cache folder (artwork files, downloaded icons,
// the feed cache). Both are absolute paths without a trailing slash, so app code appends
// "/My Works/" and the like. Safe to call from any thread.
//
// Default layout (XDG base directories; a relative or empty variable is ignored):
//   persistent data   $XDG_DATA_HOME/colorwood    (else ~/.local/share/colorwood)
//   temporary cache   $XDG_CACHE_HOME/colorwood   (else ~/.cache/colorwood)
// With a root (the program's --data-dir DIR):
//   persistent data   DIR/data
//   temporary cache   DIR/cache
class Paths {
public:
    // Puts both folders under dir (made absolute against the working directory). An empty
    // dir restores the default layout. The folders are created on next use.
    static void SetRoot(const std::string& dir);
    // The root given to SetRoot, or an empty string for the default layout.
    static std::string Root();

    // The persistent data folder, created (with its parents) if missing. When it cannot be
    // created the path is still returned and one error line is logged, so later file
    // operations fail with their own messages instead of writing somewhere unexpected.
    static std::string PersistentData();
    // The temporary cache folder, created like PersistentData.
    static std::string TemporaryCache();

    // The user's home folder: $HOME when absolute, else the account's entry, else "/tmp".
    static std::string HomeDirectory();
    // An XDG base directory: the variable when it holds an absolute path, else
    // homeRelativeFallback under the home folder (relative values are ignored). Not created.
    static std::string XdgBase(const char* variable, const char* homeRelativeFallback);
};

}  // namespace engine::io
