/*
 * Starts real child programs through ProcessOpener and checks what reaches them and what remains
 * once they end. The fixture puts an argv recorder in a temporary folder; a test launches it with
 * a target, then RecordedArgv waits for the children and reads back what was written. Other tests
 * write small shell scripts that report an open descriptor or exit with a failure. The set of
 * running children belongs to the process and not to a test, so tests that start programs wait for
 * them before expecting a count of zero.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/plugins/ProcessOpener.h"
#include "tests/platform/plugins/PluginTestSupport.h"

namespace engine::plugins {
namespace {

using testing::TempFolder;

class ProcessOpenerTest : public testing::PluginTest {
protected:
    // The lines the argv recorder wrote: the argument count, then each argument.
    std::vector<std::string> RecordedArgv() {
        // The recorder is a separate process, so its file can be relied on only after the wait.
        ProcessOpener::WaitForAll();
        std::optional<std::string> text = io::File::ReadAllText(argvFile);
        EXPECT_TRUE(text.has_value()) << "the opener program did not run";
        std::vector<std::string> lines;
        // The expectation above has already failed the test; returning here avoids dereferencing
        // the empty optional.
        if (!text) return lines;
        std::size_t start = 0;
        while (start < text->size()) {
            std::size_t end = text->find('\n', start);
            // A last line without a newline runs to the end of the text. "1\na b\n" gives {"1", "a
            // b"}, and spaces inside an argument survive.
            if (end == std::string::npos) end = text->size();
            lines.push_back(text->substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    // Members are built in this order, and each one below uses those before it.
    TempFolder folder;
    std::string argvFile = folder / "argv.txt";
    std::string recorder = WriteArgvRecorder(folder, argvFile);
};

TEST_F(ProcessOpenerTest, HostileTargetArrivesAsOneUntouchedArgument) {
    const std::vector<std::string> targets = {
        "https://colorwood.org/a b?c=d&e=f",
        "/tmp/My Art $(touch pwned) `id` ; rm -rf x | y > z 'q' \"w\".png",
        "mailto:hi@colorwood.org?subject=Subject&body=Message",
    };
    for (const std::string& target : targets) {
        std::string error;
        ASSERT_TRUE(ProcessOpener::Launch(recorder, target, error)) << error;
        // The leading "1" is the argument count; a target split at its spaces would raise it.
        EXPECT_EQ(RecordedArgv(), (std::vector<std::string>{"1", target}));
    }
    // A shell expanding the second target would create this file, in the folder or in the working
    // directory, so both are checked.
    EXPECT_FALSE(io::File::Exists(folder / "pwned"));
    EXPECT_FALSE(io::File::Exists("pwned"));
    EXPECT_EQ(ProcessOpener::RunningCount(), 0u);
}

TEST_F(ProcessOpenerTest, ForProgramMakesAnApplicationOpener) {
    Application::SetOpener(ProcessOpener::ForProgram(recorder));
    EXPECT_TRUE(Application::OpenURL("https://colorwood.org/privacy"));
    EXPECT_EQ(RecordedArgv(), (std::vector<std::string>{"1", "https://colorwood.org/privacy"}));
}

TEST_F(ProcessOpenerTest, OpenedProgramInheritsNoneOfOurFiles) {
    // A file kept open without close-on-exec, as a library might leave one.
    int fd = open(argvFile.c_str(), O_WRONLY | O_CREAT, 0644);
    // Descriptors 0 to 2 are the standard streams, which a child may have open anyway, so the
    // probe proves something only from 3 up.
    ASSERT_GE(fd, 3);
    std::string probe = folder / "probe";
    std::string report = folder / "report.txt";
    // The script receives the descriptor number as $1 and looks it up among its own open files.
    ASSERT_TRUE(io::File::WriteAllText(
        probe, "#!/bin/sh\nif [ -e /proc/self/fd/$1 ]; then echo open; else echo closed; fi > '" +
                   report + "'\n"));
    ASSERT_EQ(chmod(probe.c_str(), 0755), 0);
    std::string error;
    ASSERT_TRUE(ProcessOpener::Launch(probe, std::to_string(fd), error)) << error;
    ProcessOpener::WaitForAll();
    // Kept open until the child is done, so "closed" cannot come from the parent having closed it
    // first.
    close(fd);
    EXPECT_EQ(io::File::ReadAllText(report).value_or(""), "closed\n");
}

TEST_F(ProcessOpenerTest, MissingProgramIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(ProcessOpener::Launch(folder / "no-such-opener", "https://a.example/", error));
    EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
    EXPECT_FALSE(ProcessOpener::Launch("", "https://a.example/", error));
    // A launch that failed must leave no child to collect.
    EXPECT_EQ(ProcessOpener::RunningCount(), 0u);
}

TEST_F(ProcessOpenerTest, FailingProgramIsLoggedWhenCollected) {
    std::string failing = folder / "failing-opener";
    ASSERT_TRUE(io::File::WriteAllText(failing, "#!/bin/sh\nexit 4\n"));
    ASSERT_EQ(chmod(failing.c_str(), 0755), 0);
    core::LogCapture log;
    std::string error;
    ASSERT_TRUE(ProcessOpener::Launch(failing, "https://a.example/", error)) << error;
    ProcessOpener::WaitForAll();
    EXPECT_TRUE(log.Contains("ended with exit status 4 for https://a.example/"));
    EXPECT_EQ(ProcessOpener::RunningCount(), 0u);
}

TEST_F(ProcessOpenerTest, StartedProgramsAreCollectedWithoutWaiting) {
    std::string error;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ProcessOpener::Launch(recorder, "https://a.example/", error)) << error;
    }
    // How many of the three still count depends on timing, so only the upper bound can be checked
    // here.
    EXPECT_LE(ProcessOpener::RunningCount(), 3u);
    ProcessOpener::WaitForAll();
    EXPECT_EQ(ProcessOpener::RunningCount(), 0u);
    // Reaping with no children left must change nothing.
    ProcessOpener::ReapFinished();
    EXPECT_EQ(ProcessOpener::RunningCount(), 0u);
}

}  // namespace
}  // namespace engine::plugins
