#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <random>

#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/prefs/PrefStore.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::prefs {
namespace {

using io::testing::TempFolder;

// Runs in the forked child until it is killed: counts up from first, saving the counter and
// then a matching text, and reports each value on the pipe once both are saved.
[[noreturn]] void WriteForever(const std::string& path, int first, int reportFd) {
    core::Log::SetEcho(false);
    PrefStore store(path);
    for (int value = first;; ++value) {
        store.SetInt("counter", value);
        store.SetString("echo", "value " + std::to_string(value));
        if (::write(reportFd, &value, sizeof value) != sizeof value) {
            ::_exit(3);
        }
    }
}

std::optional<int> LastReported(int fd) {
    std::optional<int> last;
    int value = 0;
    // Each report is one write of a few bytes, which a pipe delivers whole.
    while (::read(fd, &value, sizeof value) == sizeof value) {
        last = value;
    }
    return last;
}

std::string Echo(int value) { return "value " + std::to_string(value); }

// The writer is killed with SIGKILL at random moments, many times; after every kill the
// store reopens without a parse error and holds a state the writer had saved: the last
// reported value, or the one it was saving when it died, never an older or a mixed one.
TEST(PrefStoreKill, EveryReopenAfterAKillHoldsAWrittenValue) {
    TempFolder folder;
    const std::string path = folder / "prefs.json";
    const std::uint32_t seed = 90210;
    std::mt19937 random(seed);
    // The state saved before this round: the counter (-1 before any) and its text.
    int counter = -1;
    std::optional<std::string> echo;
    int killedMidWrite = 0;

    for (int round = 0; round < 50; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteForever(path, counter + 1, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ::usleep(1000 + random() % 7000);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        std::optional<int> reported = LastReported(pipeFds[0]);
        ::close(pipeFds[0]);
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        if (reported) {
            ASSERT_GT(*reported, counter);
            counter = *reported;
            echo = Echo(*reported);
        }

        core::LogCapture capture;
        PrefStore store(path);
        ASSERT_FALSE(capture.Contains("Prefs:")) << capture.Lines().front().text;
        int stored = store.HasKey("counter") ? store.GetInt("counter", -100) : -1;
        std::optional<std::string> storedEcho = store.GetText("echo");
        // Either nothing more was saved, or the next counter was, with or without its text.
        if (stored == counter) {
            EXPECT_EQ(storedEcho, echo);
        } else {
            ASSERT_EQ(stored, counter + 1)
                << "counter " << store.GetText("counter").value_or("none");
            EXPECT_TRUE(storedEcho == echo || storedEcho == Echo(stored))
                << storedEcho.value_or("none");
            ++killedMidWrite;
        }
        counter = stored;
        echo = storedEcho;

        auto files = io::Directory::ListFiles(folder.Path());
        ASSERT_TRUE(files.has_value());
        EXPECT_LE(files->size(), 1u) << "a broken or temporary file stayed behind";
    }
    EXPECT_GT(counter, 0) << "the writer never got to save anything";
    RecordProperty("final_counter", counter);
    RecordProperty("killed_between_report_and_save", killedMidWrite);
}

}  // namespace
}  // namespace engine::prefs
