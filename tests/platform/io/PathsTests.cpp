/*
 * Checks where Paths puts the data and cache folders: under the XDG variables or HOME by default,
 * or under one root when that is set. Asking for a folder also creates it, so the tests look at
 * the disk as well as at the returned text. Environment, root and working directory belong to the
 * whole process, so each test has to leave them as it found them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::io {
namespace {

using testing::TempFolder;

// Saves and restores the environment and the root, which Paths reads globally.
class PathsTest : public ::testing::Test {
protected:
    // The value is copied into a string because a later setenv may invalidate the pointer from
    // getenv.
    void SetUp() override {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            m_saved.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
    }
    // Runs even when an assertion ends the test early, so changed variables and a set root do not
    // reach the next test.
    void TearDown() override {
        for (const Saved& saved : m_saved) {
            if (saved.present) {
                ::setenv(saved.name, saved.value.c_str(), 1);
            } else {
                ::unsetenv(saved.name);
            }
        }
        Paths::SetRoot("");
    }

    struct Saved {
        const char* name;
        // Kept apart from value, because a variable that was set but empty must come back as
        // empty, not as unset.
        bool present;
        std::string value;
    };
    std::vector<Saved> m_saved;
};

TEST_F(PathsTest, DefaultsFollowTheXdgBaseDirectories) {
    TempFolder folder;
    struct Case {
        const char* what;
        const char* dataHome;  // nullptr: unset
        const char* cacheHome;
        std::string data;
        std::string cache;
    };
    // These strings must outlive the cases, which keep only pointers into them.
    std::string xdgData = folder / "xdg-data";
    std::string xdgCache = folder / "xdg-cache";
    std::string xdgDataSlash = xdgData + "/";
    // The relative case also sets the cache variable to an empty string, which must fall back to
    // HOME just as an unset one does.
    const Case cases[] = {
        {"both set", xdgData.c_str(), xdgCache.c_str(), xdgData + "/colorwood",
         xdgCache + "/colorwood"},
        {"unset", nullptr, nullptr, folder / "home/.local/share/colorwood",
         folder / "home/.cache/colorwood"},
        {"relative values are ignored", "relative/data", "", folder / "home/.local/share/colorwood",
         folder / "home/.cache/colorwood"},
        {"trailing slash", xdgDataSlash.c_str(), xdgCache.c_str(), xdgData + "/colorwood",
         xdgCache + "/colorwood"},
    };
    ::setenv("HOME", (folder / "home").c_str(), 1);
    // Both variables are set or unset in every round, so nothing carries over from the case
    // before.
    for (const Case& c : cases) {
        if (c.dataHome != nullptr) {
            ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        if (c.cacheHome != nullptr) {
            ::setenv("XDG_CACHE_HOME", c.cacheHome, 1);
        } else {
            ::unsetenv("XDG_CACHE_HOME");
        }
        EXPECT_EQ(Paths::PersistentData(), c.data) << c.what;
        EXPECT_EQ(Paths::TemporaryCache(), c.cache) << c.what;
        // Nothing in the test makes these folders; the two calls above must have done it.
        EXPECT_TRUE(Directory::Exists(c.data)) << c.what;
        EXPECT_TRUE(Directory::Exists(c.cache)) << c.what;
    }
}

TEST_F(PathsTest, ARootHoldsDataAndCacheFolders) {
    TempFolder folder;
    // The trailing slash must be dropped, or the paths below would contain a double one.
    Paths::SetRoot(folder / "run/");
    EXPECT_EQ(Paths::Root(), folder / "run");
    EXPECT_EQ(Paths::PersistentData(), folder / "run/data");
    EXPECT_EQ(Paths::TemporaryCache(), folder / "run/cache");
    EXPECT_TRUE(Directory::Exists(folder / "run/data"));
    EXPECT_TRUE(Directory::Exists(folder / "run/cache"));

    // App code deletes folders it owns; the next use finds the folder again.
    ASSERT_TRUE(Directory::Delete(folder / "run/cache"));
    // The write can only succeed if TemporaryCache makes the deleted folder again, so creation
    // cannot be remembered as done after the first call.
    EXPECT_TRUE(File::WriteAllText(Paths::TemporaryCache() + "/x", "x"));

    Paths::SetRoot("");
    EXPECT_EQ(Paths::Root(), "");
}

TEST_F(PathsTest, ARelativeRootIsMadeAbsolute) {
    TempFolder folder;
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    Paths::SetRoot("rel");
    std::string data = Paths::PersistentData();
    // Goes back before the result is checked, so a failed check cannot leave later tests in the
    // temporary folder.
    ASSERT_EQ(::chdir(previous), 0);
    char resolved[4096];
    // The working directory is reported with symbolic links resolved, while the temporary folder's
    // own path may go through one, so the expected path is resolved too.
    ASSERT_NE(::realpath(folder.Path().c_str(), resolved), nullptr);
    EXPECT_EQ(data, std::string(resolved) + "/rel/data");
}

TEST_F(PathsTest, AnUncreatableFolderIsReportedOnce) {
    TempFolder folder;
    // A regular file in the root's place makes creating a folder below it fail whatever the user's
    // permissions are.
    ASSERT_TRUE(File::WriteAllText(folder / "blocker", "a file where the root should be"));
    Paths::SetRoot(folder / "blocker");
    // Starts before the first request, as that is the one expected to log.
    core::LogCapture capture;
    EXPECT_EQ(Paths::PersistentData(), folder / "blocker/data");
    // The path is still returned after the failure, and the second request must not add another
    // message.
    EXPECT_EQ(Paths::PersistentData(), folder / "blocker/data");
    EXPECT_EQ(capture.Count("Could not create the folder " + folder / "blocker/data"), 1u);
    // Callers learn of the missing folder through their own failed write.
    EXPECT_FALSE(File::WriteAllText(Paths::PersistentData() + "/prefs.json", "{}"));
}

}  // namespace
}  // namespace engine::io
