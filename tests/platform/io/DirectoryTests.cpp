/*
 * Pins down the folder operations against the real file system, with a separate TempFolder per
 * test and paths built by joining names to it. Create and Delete are judged by the end state, so a
 * folder already there counts as created and a missing one as deleted. Failures come back as false
 * or as an empty optional, with the reason in an error string that callers may leave out. Listings
 * are one level deep, sorted, and return full paths.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::io {
namespace {

using testing::TempFolder;

TEST(Directory, CreateMakesEveryMissingParent) {
    TempFolder folder;
    std::string error;
    std::string deep = folder / "My Works/GlowImage/album_1";
    EXPECT_TRUE(Directory::Create(deep, &error)) << error;
    EXPECT_TRUE(Directory::Exists(folder / "My Works"));
    EXPECT_TRUE(Directory::Exists(deep));
    EXPECT_TRUE(Directory::Create(deep)) << "an existing folder counts as created";
    EXPECT_TRUE(Directory::Create(deep + "/")) << "a trailing slash is harmless";
    // The doubled slash must not produce a nameless level; the folder is then found under the
    // plain path a/b.
    EXPECT_TRUE(Directory::Create(folder / "a//b"));
    EXPECT_TRUE(Directory::Exists(folder / "a/b"));
}

TEST(Directory, CreateRefusesAFileInTheWay) {
    TempFolder folder;
    ASSERT_TRUE(File::WriteAllText(folder / "Cache", "not a folder"));
    std::string error;
    // The file blocks creation both as a parent of the wanted folder and, below, as the wanted
    // folder itself. In neither case may it be replaced.
    EXPECT_FALSE(Directory::Create(folder / "Cache/icons", &error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    EXPECT_FALSE(Directory::Create(folder / "Cache"));
    // An empty path is an error, not another way to name the current folder.
    EXPECT_FALSE(Directory::Create("", &error));
    EXPECT_FALSE(Directory::Exists(folder / "Cache"));
}

TEST(Directory, ListsFilesAndFoldersSortedWithFullPaths) {
    TempFolder folder;
    // The names probe the suffix match: a.png.bak has .png in the middle and png lacks the dot, so
    // neither may match ".png". Sorting is by byte value, which puts C.png (67 for 'C') before
    // a.png (97 for 'a').
    for (const char* name : {"b.png", "a.png", "C.png", "a.png.bak", "png", "notes.txt"}) {
        ASSERT_TRUE(File::WriteAllText(folder / name, name));
    }
    // A folder whose name ends in .png must stay out of the file list, and inner.png inside it
    // would appear only if the listing went into subfolders.
    ASSERT_TRUE(Directory::Create(folder / "sub.png/inner"));
    ASSERT_TRUE(File::WriteAllText(folder / "sub.png/inner.png", "x"));
    ASSERT_TRUE(Directory::Create(folder / "album"));

    struct Case {
        const char* suffix;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", {"C.png", "a.png", "a.png.bak", "b.png", "notes.txt", "png"}},
        {".png", {"C.png", "a.png", "b.png"}},
        {".jpg", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& name : c.names) {
            expected.push_back(folder / name);
        }
        auto files = Directory::ListFiles(folder.Path(), c.suffix);
        // A suffix that matches nothing, such as .jpg, is a success with an empty list; an empty
        // optional is kept for folders that cannot be listed.
        ASSERT_TRUE(files.has_value()) << c.suffix;
        EXPECT_EQ(*files, expected) << "suffix '" << c.suffix << "'";
    }
    // The trailing slash must not show up as a doubled slash in the returned paths.
    auto withSlash = Directory::ListFiles(folder.Path() + "/", ".txt");
    ASSERT_TRUE(withSlash.has_value());
    EXPECT_EQ(*withSlash, std::vector<std::string>{folder / "notes.txt"});

    auto folders = Directory::ListDirectories(folder.Path());
    ASSERT_TRUE(folders.has_value());
    EXPECT_EQ(*folders, (std::vector<std::string>{folder / "album", folder / "sub.png"}));
}

TEST(Directory, ListingAMissingFolderFails) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(Directory::ListFiles(folder / "missing", "", &error).has_value());
    EXPECT_NE(error.find(folder / "missing"), std::string::npos) << error;
    ASSERT_TRUE(File::WriteAllText(folder / "file", "x"));
    EXPECT_FALSE(Directory::ListDirectories(folder / "file").has_value());
}

TEST(Directory, DeleteRemovesTheWholeTreeIncludingReadOnlyEntries) {
    TempFolder folder;
    std::string root = folder / "CrossPromo";
    ASSERT_TRUE(Directory::Create(root + "/Cache/deeper"));
    ASSERT_TRUE(File::WriteAllText(root + "/feed.txt", "1|org.example;"));
    ASSERT_TRUE(File::WriteAllText(root + "/Cache/ABC", "icon"));
    ASSERT_TRUE(File::WriteAllText(root + "/Cache/deeper/read-only", "x"));
    ASSERT_EQ(::chmod((root + "/Cache/deeper/read-only").c_str(), 0444), 0);
    // Removing an entry needs write permission on the folder that holds it, not on the entry. With
    // mode 0555 an ordinary user cannot empty this folder until Delete has made it writable.
    ASSERT_EQ(::chmod((root + "/Cache/deeper").c_str(), 0555), 0);

    std::string error;
    EXPECT_TRUE(Directory::Delete(root, &error)) << error;
    EXPECT_FALSE(Directory::Exists(root));
    EXPECT_TRUE(Directory::Exists(folder.Path()));
    EXPECT_TRUE(Directory::Delete(root)) << "a missing folder counts as deleted";
}

TEST(Directory, DeleteNeverFollowsLinksOutOfTheTree) {
    TempFolder folder;
    ASSERT_TRUE(Directory::Create(folder / "keep"));
    ASSERT_TRUE(File::WriteAllText(folder / "keep/precious.png", "child's picture"));
    ASSERT_TRUE(Directory::Create(folder / "doomed"));
    // The link must be removed as an entry of its own. Descending through it would delete
    // precious.png, which lies outside the doomed tree.
    ASSERT_EQ(::symlink((folder / "keep").c_str(), (folder / "doomed/link-to-folder").c_str()), 0);
    ASSERT_EQ(
        ::symlink((folder / "keep/precious.png").c_str(), (folder / "doomed/link-to-file").c_str()),
        0);

    EXPECT_TRUE(Directory::Delete(folder / "doomed"));
    EXPECT_FALSE(Directory::Exists(folder / "doomed"));
    EXPECT_EQ(File::ReadAllText(folder / "keep/precious.png"), "child's picture");

    // A link given as the folder itself is refused rather than emptied through.
    ASSERT_EQ(::symlink((folder / "keep").c_str(), (folder / "alias").c_str()), 0);
    std::string error;
    EXPECT_FALSE(Directory::Delete(folder / "alias", &error));
    EXPECT_TRUE(File::Exists(folder / "keep/precious.png"));
}

// Delete is for folders only: given a file it fails with a reason and leaves the file in place.
TEST(Directory, DeleteRefusesAFile) {
    TempFolder folder;
    ASSERT_TRUE(File::WriteAllText(folder / "a.txt", "a"));
    std::string error;
    EXPECT_FALSE(Directory::Delete(folder / "a.txt", &error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
    EXPECT_TRUE(File::Exists(folder / "a.txt"));
}

}  // namespace
}  // namespace engine::io
