/*
 * Follows a share request from ShareSheet to the application's opener. Most tests install a
 * recording opener, which collects the targets it receives in handed, and then compare that list
 * with ShareSheet::Shown, the record of shares that succeeded. A refused share must appear in
 * neither the record nor the opener's list. The last test replaces the recorder with a real child
 * process to check the path from end to end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/plugins/ShareSheet.h"
#include "tests/platform/plugins/PluginTestSupport.h"

namespace engine::plugins {
namespace {

using testing::TempFolder;

class ShareSheetTest : public testing::PluginTest {
protected:
    TempFolder folder;
    // The spaces in the name make sure that the path is passed on whole.
    std::string picture = folder / "120000010825_My Shared Art.png";
    void SetUp() override {
        // The base fixture is set up first, then the picture is written, because a share of a file
        // that does not exist is refused.
        PluginTest::SetUp();
        ASSERT_TRUE(io::File::WriteAllText(picture, "png bytes"));
    }
};

TEST_F(ShareSheetTest, ExistingFileGoesToTheOpenerAndIsRecorded) {
    Application::SetOpener(RecordingOpener());
    core::LogCapture log;
    EXPECT_TRUE(ShareSheet().AddFile(picture).SetTitle("Select sharing app").Show());
    EXPECT_EQ(handed, std::vector<std::string>{picture});
    std::vector<ShareSheet::Record> shown = ShareSheet::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Select sharing app");
    EXPECT_EQ(shown[0].files, std::vector<std::string>{picture});
    EXPECT_FALSE(log.Contains("error"));
}

TEST_F(ShareSheetTest, MissingFileIsRefusedAndNothingIsOpened) {
    Application::SetOpener(RecordingOpener());
    core::LogCapture log;
    std::string error;
    const std::string missing = folder / "gone.png";
    // The first file exists and the second does not: one bad file refuses the whole sheet, and the
    // good one is not opened either.
    EXPECT_FALSE(ShareSheet().AddFile(picture).AddFile(missing).SetTitle("t").Show(&error));
    EXPECT_EQ(error, "cannot share \"" + missing + "\": no such file");
    EXPECT_TRUE(log.Contains("ShareSheet: cannot share \"" + missing + "\": no such file"));
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(ShareSheet::Shown().empty());
}

TEST_F(ShareSheetTest, FolderAndEmptySheetAreRefused) {
    Application::SetOpener(RecordingOpener());
    std::string error;
    EXPECT_FALSE(ShareSheet().SetTitle("t").Show(&error));
    EXPECT_EQ(error, "nothing to share (no file was added)");
    // A path that exists is not enough, since a folder is refused too, and so is an empty path.
    EXPECT_FALSE(ShareSheet().AddFile(folder.Path()).Show(&error));
    EXPECT_FALSE(ShareSheet().AddFile("").Show(&error));
    EXPECT_TRUE(handed.empty());
}

TEST_F(ShareSheetTest, OpenerFailureIsReturnedNotThrown) {
    // Passing true makes the recording opener fail, which Show has to turn into a false result and
    // an error text.
    Application::SetOpener(RecordingOpener(true));
    core::LogCapture log;
    std::string error;
    EXPECT_FALSE(ShareSheet().AddFile(picture).Show(&error));
    EXPECT_NE(error.find("the test's opener refuses"), std::string::npos);
    // A share is recorded only if the opener accepted it.
    EXPECT_TRUE(ShareSheet::Shown().empty());
    EXPECT_EQ(log.Count("ShareSheet: cannot share"), 1u);
}

TEST_F(ShareSheetTest, WithoutOpenerTheShareIsOnlyRecorded) {
    // No opener is set in this test; Show still succeeds and records the share, but starts no
    // program.
    EXPECT_TRUE(ShareSheet().AddFile(picture).SetTitle("Select sharing app").Show());
    ASSERT_EQ(ShareSheet::Shown().size(), 1u);
    EXPECT_EQ(ProcessOpener::RunningCount(), 0u);
}

TEST_F(ShareSheetTest, RelativePathIsHandedOverAbsolute) {
    Application::SetOpener(RecordingOpener());
    // The working directory belongs to the whole process, so it is remembered here and put back
    // after Show.
    std::vector<char> cwd(4096);
    ASSERT_NE(getcwd(cwd.data(), cwd.size()), nullptr);
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    ShareSheet sheet;
    // A bare name beginning with a dash could be taken for an option by the program that receives
    // it; an absolute path begins with a slash. The file is created only after AddFile, so its
    // existence matters when Show runs.
    sheet.AddFile("-rf.png");
    ASSERT_TRUE(io::File::WriteAllText("-rf.png", "x"));
    // The result is kept in a variable so that the directory can be restored before it is checked.
    bool shown = sheet.Show();
    ASSERT_EQ(chdir(cwd.data()), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(handed, std::vector<std::string>{folder / "-rf.png"});
}

TEST_F(ShareSheetTest, SpawnedOpenerGetsThePathAsItsOnlyArgument) {
    const std::string argvFile = folder / "argv.txt";
    Application::SetOpener(ProcessOpener::ForProgram(WriteArgvRecorder(folder, argvFile)));
    const std::string hostile = folder / "My Art; touch pwned $(id) 'x'.png";
    ASSERT_TRUE(io::File::WriteAllText(hostile, "png bytes"));
    ASSERT_TRUE(ShareSheet().AddFile(hostile).SetTitle("Select sharing app").Show());
    ProcessOpener::WaitForAll();
    // One argument was received, and it equals the path with its quotes, semicolon and $(id)
    // unexpanded.
    EXPECT_EQ(io::File::ReadAllText(argvFile).value_or(""), "1\n" + hostile + "\n");
    EXPECT_FALSE(io::File::Exists(folder / "pwned"));
}

}  // namespace
}  // namespace engine::plugins
