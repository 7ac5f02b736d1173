#include "platform/io/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/io/FileFaults.h"
#include "platform/io/IoError.h"

namespace engine::io {

namespace {

using detail::SetError;
using detail::SystemReason;

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now and reports the result, since close can be the first to see a write error.
    int Close() {
        int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

template <typename Container>
bool ReadInto(const std::string& path, Container& out, std::string* error) {
    int fd;
    do {
        // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come;
        // with it the open returns and the check below refuses the pipe.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(error, "cannot open " + path + ": " + SystemReason(errno));
        return false;
    }
    FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        SetError(error, "cannot inspect " + path + ": " + SystemReason(errno));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        SetError(error, "cannot read " + path + ": not a regular file");
        return false;
    }
    // The size is only a hint: the file may change while it is read, so read to the end.
    out.clear();
    if (info.st_size > 0) {
        out.reserve(static_cast<std::size_t>(info.st_size));
    }
    char chunk[65536];
    for (;;) {
        ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetError(error, "cannot read " + path + ": " + SystemReason(errno));
            return false;
        }
        if (count == 0) {
            return true;
        }
        out.insert(out.end(), chunk, chunk + count);
    }
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t count = ::write(fd, data, size);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

std::string TemporaryPrefix(std::string_view target) {
    std::string prefix;
    prefix.reserve(target.size() + 6);
    prefix.append(".").append(target).append(".tmp-");
    return prefix;
}

}  // namespace

bool File::Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::vector<std::uint8_t>> File::ReadAllBytes(const std::string& path,
                                                            std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadInto(path, bytes, error)) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> File::ReadAllText(const std::string& path, std::string* error) {
    std::string text;
    if (!ReadInto(path, text, error)) {
        return std::nullopt;
    }
    return text;
}

bool File::WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::string* error) {
    if (FileFaults::Frozen()) {
        return true;
    }
    std::size_t slash = path.rfind('/');
    std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        SetError(error, "cannot write " + path + ": no file name");
        return false;
    }

    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    // The name is unique within this process; O_EXCL guards against a stale file left by an
    // earlier run that happened to have the same process id.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/" + TemporaryPrefix(name) + std::to_string(::getpid()) + "-" +
                    std::to_string(counter.fetch_add(1));
        do {
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        SetError(error, "cannot write " + path + ": " + SystemReason(errno));
        return false;
    }

    FileDescriptor file(fd);
    auto fail = [&](const char* step) {
        int code = errno;
        ::unlink(temporary.c_str());
        SetError(error, "cannot write " + path + " (" + step + "): " + SystemReason(code));
        return false;
    };
    // A test's injected fault: a failure looks like a full disk; a skip is a crash at this
    // step, which leaves the empty temporary behind as a killed process would.
    switch (FileFaults::Pass(FileFaults::Point::Write)) {
        case FileFaults::Step::Proceed:
            break;
        case FileFaults::Step::Fail:
            errno = ENOSPC;
            return fail("write");
        case FileFaults::Step::Skip:
            return true;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size())) {
        return fail("write");
    }
    if (::fsync(fd) != 0) {
        return fail("sync");
    }
    if (file.Close() != 0) {
        return fail("close");
    }
    switch (FileFaults::Pass(FileFaults::Point::Rename)) {
        case FileFaults::Step::Proceed:
            break;
        case FileFaults::Step::Fail:
            errno = EIO;
            return fail("rename");
        case FileFaults::Step::Skip:
            return true;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("rename");
    }

    // The rename is only durable once the folder entry itself reaches the disk.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        SetError(error, "wrote " + path + " but cannot sync its folder: " + SystemReason(errno));
        return false;
    }
    FileDescriptor folderFile(folderFd);
    if (::fsync(folderFd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EBADF) {
        // Some file systems cannot sync a folder at all (EINVAL, ENOTSUP); that is no error.
        SetError(error, "wrote " + path + " but cannot sync its folder: " + SystemReason(errno));
        return false;
    }
    return true;
}

bool File::WriteAllText(const std::string& path, std::string_view text, std::string* error) {
    return WriteAllBytes(path,
                         std::span<const std::uint8_t>(
                             reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                         error);
}

bool File::Delete(const std::string& path, std::string* error) {
    if (FileFaults::Frozen()) {
        return true;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        SetError(error, "cannot delete " + path + ": " + SystemReason(errno));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        SetError(error, "cannot delete " + path + ": it is a folder");
        return false;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        SetError(error, "cannot delete " + path + ": " + SystemReason(errno));
        return false;
    }
    return true;
}

bool File::MoveAside(const std::string& path, std::string* aside, std::string* error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".broken-" + stamp;
    std::string name = base;
    struct stat info {};
    for (int n = 2; ::lstat(name.c_str(), &info) == 0; ++n) {
        name = base + "-" + std::to_string(n);
    }
    if (FileFaults::Frozen()) {
        return true;
    }
    if (std::rename(path.c_str(), name.c_str()) != 0) {
        SetError(error, "cannot move " + path + " aside: " + SystemReason(errno));
        return false;
    }
    if (aside != nullptr) *aside = name;
    return true;
}

bool File::IsTemporaryFor(std::string_view name, std::string_view target) {
    std::string prefix = TemporaryPrefix(target);
    return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix;
}

}  // namespace engine::io
