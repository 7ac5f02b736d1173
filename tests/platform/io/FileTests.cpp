/*
 * Exercises reading, replacing and deleting whole files on a real file system inside a TempFolder.
 * The central promise is that a write replaces the target in one step: the bytes go to a hidden
 * temporary in the same folder, which is then renamed over the old file. Several tests look at
 * that from different sides, namely leftovers after success or failure, the permissions the file
 * ends up with, and what a concurrent reader can see. Failures are returned as false or an empty
 * optional, with the path in the error text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::io {
namespace {

using testing::TempFolder;

// Takes ints so that values such as 255 can be listed without casts. The cast keeps the low eight
// bits, so 256 would become 0.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

TEST(File, WritesAndReadsBackBytesAndText) {
    TempFolder folder;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> large(300000);
    for (std::size_t i = 0; i < large.size(); ++i) {
        // The i / 251 term keeps the pattern from repeating every 256 bytes, so a misplaced block
        // shows up in the comparison: index 0 holds 0, while index 256 holds 1792 + 1, which is 1
        // in a byte.
        large[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    }
    const Case cases[] = {
        {"empty.bin", {}},
        {"binary.bin", Bytes({0, 255, 0, 10, 13, 0})},
        {"large.bin", large},
    };
    // The empty file must read back as a present but empty vector, not as a failure. The binary
    // case has zeros and the bytes 13 and 10, which would expose stopping at a zero or translating
    // line ends.
    for (const Case& c : cases) {
        std::string path = folder / c.name;
        std::string error;
        ASSERT_TRUE(File::WriteAllBytes(path, c.bytes, &error)) << c.name << ": " << error;
        EXPECT_TRUE(File::Exists(path)) << c.name;
        auto read = File::ReadAllBytes(path, &error);
        ASSERT_TRUE(read.has_value()) << c.name << ": " << error;
        EXPECT_EQ(*read, c.bytes) << c.name;
    }

    // The explicit length is needed because the text contains a zero: 8 + 1 + 8 + 1 + 11 = 29.
    // Without it the string would end after 17 characters.
    std::string text = std::string("line one\nline two\0with a zero", 29);
    ASSERT_TRUE(File::WriteAllText(folder / "text.txt", text));
    EXPECT_EQ(File::ReadAllText(folder / "text.txt"), text);
}

TEST(File, OverwriteReplacesTheWholeFileAndLeavesNoTemporary) {
    TempFolder folder;
    std::string path = folder / "3_image_4.png";
    // The first version is the longer one, so that writing over it without dropping the old tail
    // would be noticed.
    ASSERT_TRUE(File::WriteAllText(path, "a much longer first version of the file"));
    ASSERT_TRUE(File::WriteAllText(path, "short"));
    EXPECT_EQ(File::ReadAllText(path), "short");

    // Hidden temporaries are listed too, since ListFiles shows every regular file.
    auto files = Directory::ListFiles(folder.Path());
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(*files, std::vector<std::string>{path});
}

TEST(File, ReportsFailuresWithThePath) {
    TempFolder folder;
    ASSERT_TRUE(Directory::Create(folder / "sub"));
    struct Case {
        const char* what;
        std::string path;
    };
    const Case writes[] = {
        {"missing parent folder", folder / "missing/file.txt"},
        {"a folder in the way", folder / "sub"},
        {"no file name", folder.Path() + "/"},
    };
    for (const Case& c : writes) {
        std::string error;
        EXPECT_FALSE(File::WriteAllText(c.path, "x", &error)) << c.what;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_TRUE(Directory::Exists(folder / "sub"));
    // The folder sub does not appear in a file listing, so anything found here is a temporary that
    // a failed write left behind.
    auto left = Directory::ListFiles(folder.Path());
    ASSERT_TRUE(left.has_value());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(left->empty()) << "a failed write left " << left->front();

    const Case reads[] = {
        {"missing file", folder / "nothing.png"},
        {"a folder", folder / "sub"},
    };
    for (const Case& c : reads) {
        std::string error;
        EXPECT_FALSE(File::ReadAllBytes(c.path, &error).has_value()) << c.what;
        EXPECT_NE(error.find(c.path), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(File::ReadAllText(c.path).has_value()) << c.what;
    }
}

TEST(File, ExistsOnlyForRegularFiles) {
    TempFolder folder;
    ASSERT_TRUE(File::WriteAllText(folder / "a.txt", "a"));
    ASSERT_TRUE(Directory::Create(folder / "dir"));
    ASSERT_EQ(::symlink((folder / "a.txt").c_str(), (folder / "link").c_str()), 0);
    EXPECT_TRUE(File::Exists(folder / "a.txt"));
    // A link is followed: it counts as existing because it leads to a regular file.
    EXPECT_TRUE(File::Exists(folder / "link"));
    EXPECT_FALSE(File::Exists(folder / "dir"));
    EXPECT_FALSE(File::Exists(folder / "b.txt"));
    EXPECT_FALSE(File::Exists(""));
}

TEST(File, DeleteRemovesFilesAndRefusesFolders) {
    TempFolder folder;
    ASSERT_TRUE(File::WriteAllText(folder / "a.txt", "a"));
    ASSERT_TRUE(Directory::Create(folder / "dir"));
    std::string error;
    EXPECT_TRUE(File::Delete(folder / "a.txt", &error)) << error;
    EXPECT_FALSE(File::Exists(folder / "a.txt"));
    EXPECT_TRUE(File::Delete(folder / "a.txt")) << "a missing file counts as deleted";
    EXPECT_FALSE(File::Delete(folder / "dir", &error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_TRUE(Directory::Exists(folder / "dir"));
}

TEST(File, NewFilesGetTheUsualPermissions) {
    TempFolder folder;
    // The mask is fixed so that the result does not depend on the environment: 0666 without 022 is
    // 0644. It belongs to the whole process, hence it is put back right after the write.
    mode_t previous = ::umask(022);
    ASSERT_TRUE(File::WriteAllText(folder / "a.txt", "a"));
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "a.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// A reader never sees a mixture or a partly written file while another thread keeps
// replacing it: every read is exactly one of the versions written.
TEST(File, ReadersSeeOnlyWholeVersionsDuringReplacement) {
    TempFolder folder;
    std::string path = folder / "prefs.json";
    // The two versions differ in both length and letter, so a cut-off or mixed read equals
    // neither.
    const std::string versions[] = {std::string(70000, 'a'), std::string(3, 'b')};
    ASSERT_TRUE(File::WriteAllText(path, versions[0]));

    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i) {
            File::WriteAllText(path, versions[i % 2]);
        }
        done = true;
    });
    int reads = 0;
    int bad = 0;
    // The reader makes at least ten reads even if the writer finishes first, so the check cannot
    // pass without having read anything.
    while (!done || reads < 10) {
        auto text = File::ReadAllText(path);
        ++reads;
        // A failed read counts as bad too, since the path must never be missing between two
        // versions. Failures are counted instead of asserted because returning early would destroy
        // a thread that has not been joined, which ends the process.
        if (!text || (*text != versions[0] && *text != versions[1])) {
            ++bad;
        }
    }
    writer.join();
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
}

TEST(File, RecognisesItsOwnTemporaries) {
    // A temporary is a dot, the target's name, ".tmp-" and then a non-empty tail. The rejected
    // names each break one part: no tail, no dot or marker, another target's name, or a different
    // marker.
    EXPECT_TRUE(File::IsTemporaryFor(".prefs.json.tmp-123-4", "prefs.json"));
    EXPECT_FALSE(File::IsTemporaryFor(".prefs.json.tmp-", "prefs.json"));
    EXPECT_FALSE(File::IsTemporaryFor("prefs.json", "prefs.json"));
    EXPECT_FALSE(File::IsTemporaryFor(".other.json.tmp-1-1", "prefs.json"));
    EXPECT_FALSE(File::IsTemporaryFor(".prefs.json.broken-1", "prefs.json"));
}

}  // namespace
}  // namespace engine::io
