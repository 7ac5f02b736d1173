#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/FileFaults.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::io {
namespace {

using testing::TempFolder;
using Point = FileFaults::Point;
using Fault = FileFaults::Fault;

class FileFaultsTest : public ::testing::Test {
protected:
    void TearDown() override { FileFaults::Disarm(); }
    std::string Read() const { return File::ReadAllText(m_path).value_or("(none)"); }
    std::size_t Entries() const {
        return Directory::ListFiles(m_folder.Path()).value_or(std::vector<std::string>{}).size();
    }
    TempFolder m_folder;
    std::string m_path = m_folder / "state.json";
};

// A failure at either point is reported like a full disk, and the file keeps its old bytes.
TEST_F(FileFaultsTest, FailReportsTheStepAndKeepsTheOldFile) {
    for (Point point : {Point::Write, Point::Rename}) {
        ASSERT_TRUE(File::WriteAllText(m_path, "old"));
        FileFaults::Arm(point, 2, Fault::Fail);
        ASSERT_TRUE(File::WriteAllText(m_path, "first"));
        std::string error;
        EXPECT_FALSE(File::WriteAllText(m_path, "second", &error));
        EXPECT_NE(error.find(point == Point::Write ? "(write)" : "(rename)"), std::string::npos)
            << error;
        EXPECT_EQ(Read(), "first");
        EXPECT_EQ(Entries(), 1u) << "a failed write leaves no temporary";
        EXPECT_TRUE(File::WriteAllText(m_path, "third")) << "a fault strikes once";
        EXPECT_EQ(Read(), "third");
        EXPECT_EQ(FileFaults::Passed(Point::Write), 3);
        EXPECT_EQ(FileFaults::Passed(Point::Rename), point == Point::Write ? 2 : 3);
    }
}

// After a freeze nothing reaches the disk, though every call reports success: the state on
// disk is what a crash at that step leaves, a stale temporary included.
TEST_F(FileFaultsTest, FreezeLeavesWhatACrashLeaves) {
    ASSERT_TRUE(File::WriteAllText(m_folder / "other.txt", "keep"));
    FileFaults::Arm(Point::Rename, 2, Fault::Freeze);
    ASSERT_TRUE(File::WriteAllText(m_path, "first"));
    EXPECT_FALSE(FileFaults::Frozen());
    EXPECT_TRUE(File::WriteAllText(m_path, "second"));
    EXPECT_TRUE(FileFaults::Frozen());
    EXPECT_TRUE(File::WriteAllText(m_path, "third"));
    EXPECT_TRUE(File::Delete(m_folder / "other.txt"));
    EXPECT_EQ(Read(), "first");
    EXPECT_TRUE(File::Exists(m_folder / "other.txt"));
    EXPECT_EQ(Entries(), 3u) << "the file, other.txt and the unrenamed temporary";

    FileFaults::Disarm();
    EXPECT_TRUE(File::WriteAllText(m_path, "after"));
    EXPECT_EQ(Read(), "after");
}

// A kill ends the process at that step, for a test that forks a writer.
TEST_F(FileFaultsTest, KillEndsTheProcessAtTheStep) {
    ASSERT_TRUE(File::WriteAllText(m_path, "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileFaults::Arm(Point::Rename, 1, Fault::Kill);
        File::WriteAllText(m_path, "new");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(Read(), "old");
}

}  // namespace
}  // namespace engine::io
