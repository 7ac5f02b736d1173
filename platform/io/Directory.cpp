/*
 * Checks, creates, deletes and lists folders through POSIX calls, turning errno into a message for
 * the caller. Both listing methods share one helper that filters by entry kind and suffix, then
 * sorts. Deletion checks and opens the top folder, hands its descriptor to a recursive helper that
 * empties it depth first, and removes the folder itself last, because rmdir only accepts an empty
 * one. An entry that vanishes while the work is under way is not an error.
 */
#include "platform/io/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/io/IoError.h"

namespace engine::io {

namespace {

using detail::SetError;
using detail::SystemReason;

enum class EntryKind { File, Folder };

// Gives an empty vector for a folder without matches and nullopt only when opening or reading the
// folder fails; names gathered before a read error are dropped.
std::optional<std::vector<std::string>> List(const std::string& path, EntryKind kind,
                                             std::string_view suffix, std::string* error) {
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        SetError(error, "cannot list " + path + ": " + SystemReason(errno));
        return std::nullopt;
    }
    std::vector<std::string> names;
    int fd = ::dirfd(dir);
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on each pass because a failed fstatat below would otherwise look like a read
        // error.
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        // The length test must come first: for the name "a" and the suffix ".png", 1 - 4 would
        // wrap around to a huge unsigned offset and substr would throw.
        if (name.size() < suffix.size() || name.substr(name.size() - suffix.size()) != suffix) {
            continue;
        }
        // Flags of 0 follow symbolic links, so a link is listed by the kind of its target.
        struct stat info {};
        // A broken link or an entry deleted meanwhile is simply not listed.
        if (::fstatat(fd, entry->d_name, &info, 0) != 0) {
            continue;
        }
        bool wanted = kind == EntryKind::File ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
        if (wanted) {
            names.emplace_back(name);
        }
    }
    // Saved before closedir, which may change errno.
    int readError = errno;
    ::closedir(dir);
    if (readError != 0) {
        SetError(error, "cannot list " + path + ": " + SystemReason(readError));
        return std::nullopt;
    }
    // Sorting before the prefix is added gives the same order, since each name gets the same
    // prefix.
    std::sort(names.begin(), names.end());
    std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
    for (std::string& name : names) {
        name = prefix + name;
    }
    return names;
}

// Deletes everything inside the open folder fd, then nothing else; the caller removes the
// folder entry itself. Entries are opened relative to their parent with O_NOFOLLOW, so a
// link planted inside the tree can never lead the deletion outside it.
bool DeleteContents(int fd, const std::string& path, std::string* error) {
    // On success the stream owns fd and closedir closes it; on failure fd is still ours and is
    // closed here. Either way the caller must not use or close fd after this call.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        int code = errno;
        ::close(fd);
        SetError(error, "cannot delete " + path + ": " + SystemReason(code));
        return false;
    }
    bool ok = true;
    for (;;) {
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            // errno is still 0 at a normal end of the folder; anything else is a read failure.
            if (errno != 0) {
                SetError(error, "cannot delete " + path + ": " + SystemReason(errno));
                ok = false;
            }
            break;
        }
        std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        std::string childPath = path + "/" + entry->d_name;
        struct stat info {};
        // Looks at the entry itself, so a link to a folder is not taken for a folder and goes to
        // the plain unlinkat below.
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) {
                continue;
            }
            SetError(error, "cannot delete " + childPath + ": " + SystemReason(errno));
            ok = false;
            break;
        }
        if (S_ISDIR(info.st_mode)) {
            // A read-only folder cannot have its entries removed; make it writable first.
            ::fchmodat(fd, entry->d_name, (info.st_mode & 07777) | S_IRWXU, 0);
            // O_NOFOLLOW makes the open fail if the entry was swapped for a link after the check
            // above. The recursive call takes over childFd and closes it.
            int childFd =
                ::openat(fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (childFd < 0) {
                SetError(error, "cannot delete " + childPath + ": " + SystemReason(errno));
                ok = false;
                break;
            }
            if (!DeleteContents(childFd, childPath, error)) {
                // The first failure stops the whole deletion, and error already holds the message
                // of the deepest level. What was removed before stays removed.
                ok = false;
                break;
            }
            // The child is empty by now, as AT_REMOVEDIR requires.
            if (::unlinkat(fd, entry->d_name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
                SetError(error, "cannot delete " + childPath + ": " + SystemReason(errno));
                ok = false;
                break;
            }
        } else if (::unlinkat(fd, entry->d_name, 0) != 0 && errno != ENOENT) {
            SetError(error, "cannot delete " + childPath + ": " + SystemReason(errno));
            ok = false;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

}  // namespace

bool Directory::Exists(const std::string& path) {
    struct stat info {};
    // Any stat failure, such as a parent that may not be searched, also reads as false.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Directory::Create(const std::string& path, std::string* error) {
    if (path.empty()) {
        SetError(error, "cannot create a folder with an empty path");
        return false;
    }
    // Walk down from the first component so every missing parent is made in order.
    std::size_t position = 0;
    while (position != std::string::npos) {
        // Searching from position + 1 steps over a leading slash. "/a/b" gives the prefixes "/a"
        // and then "/a/b", where find returns npos, substr takes the whole path and the loop ends.
        position = path.find('/', position + 1);
        std::string prefix = path.substr(0, position);
        if (prefix.empty() || prefix == "/") {
            continue;
        }
        if (::mkdir(prefix.c_str(), 0755) == 0) {
            continue;
        }
        int code = errno;
        // Trying mkdir first and checking afterwards lets another process create the same folder
        // at the same time. A link to a folder passes too, as Exists follows links.
        if (code == EEXIST && Directory::Exists(prefix)) {
            continue;
        }
        if (code == EEXIST) {
            SetError(error, "cannot create " + path + ": " + prefix + " is not a folder");
        } else {
            SetError(error, "cannot create " + path + ": " + SystemReason(code));
        }
        // Parents made before the failure are left in place.
        return false;
    }
    return true;
}

bool Directory::Delete(const std::string& path, std::string* error) {
    struct stat info {};
    // lstat does not follow a link in the last component, so a path naming a link to a folder is
    // refused below as not a folder.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        SetError(error, "cannot delete " + path + ": " + SystemReason(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        SetError(error, "cannot delete " + path + ": not a folder");
        return false;
    }
    ::chmod(path.c_str(), (info.st_mode & 07777) | S_IRWXU);
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot delete " + path + ": " + SystemReason(errno));
        return false;
    }
    // DeleteContents closes fd and has set the message if it fails.
    if (!DeleteContents(fd, path, error)) {
        return false;
    }
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT) {
        SetError(error, "cannot delete " + path + ": " + SystemReason(errno));
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> Directory::ListFiles(const std::string& path,
                                                             std::string_view suffix,
                                                             std::string* error) {
    return List(path, EntryKind::File, suffix, error);
}

std::optional<std::vector<std::string>> Directory::ListDirectories(const std::string& path,
                                                                   std::string* error) {
    return List(path, EntryKind::Folder, {}, error);
}

}  // namespace engine::io
