#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/File.h"
#include "tests/platform/io/web/HttpsContentHost.h"

extern char** environ;

// The colorwood program against the HTTPS test host, as a child would meet the promotion
// tiles: the script promo_host.script runs headless with the host's address and authority.
namespace {

using engine::io::testing::HttpsContentHost;

// Runs the program with args in dir, at most maxSeconds; returns its exit status (-1 when it
// had to be stopped).
int RunProgram(std::vector<std::string> args, const std::string& dir, double maxSeconds) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = dir + "/program.log";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The script's screenshots land in dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -2;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

TEST(PromoHostScenario, IconsInTheGridAndThePanelAndStorePagesBehindTheGate) {
    HttpsContentHost host;
    ASSERT_TRUE(host.Ready());
    const std::string dir = COLORWOOD_SCENARIO_DIR;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const int status =
        RunProgram({COLORWOOD_PROGRAM, "--headless", "--seed", "1", "--size", "360x640",
                    "--data-dir", dir + "/data", "--content-host", host.Base("good"), "--ca-file",
                    host.CertificateAuthorityFile(), "--script", COLORWOOD_SCRIPT},
                   dir, 240);
    const std::string log = engine::io::File::ReadAllText(dir + "/program.log").value_or("");
    EXPECT_EQ(status, 0) << log;
    EXPECT_TRUE(std::filesystem::exists(dir + "/promo_grid.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/more_games.png"));
    const std::vector<std::string> requests = host.RequestLog();
    const std::vector<std::string> expected = {
        "good /good/Content/Cross%20Promo/version.txt",
        "good /good/Content/Cross%20Promo/CrossPromo.txt",
    };
    ASSERT_GE(requests.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 2), expected);
    for (const std::string& line : requests)
        EXPECT_TRUE(line.starts_with("good /good/Content/Cross%20Promo/")) << line;
    // Both icons were fetched once and kept.
    std::size_t icons = 0;
    for (const std::string& line : requests) icons += line.ends_with(".png");
    EXPECT_EQ(icons, 2u);
}

TEST(PromoHostScenario, TheProgramEndsAtOnceWithRequestsPending) {
    HttpsContentHost host;
    ASSERT_TRUE(host.Ready());
    const std::string dir = std::string(COLORWOOD_SCENARIO_DIR) + "-stalled";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The promotion tile's icon download would wait PromoImage's 8 s on this host; the run
    // ends with it pending, and the program must not wait for it.
    const auto start = std::chrono::steady_clock::now();
    const int status = RunProgram(
        {COLORWOOD_PROGRAM, "--headless", "--seed", "1", "--size", "360x640", "--data-dir",
         dir + "/data", "--content-host", host.Base("icons-stalled"), "--ca-file",
         host.CertificateAuthorityFile(), "--script", COLORWOOD_STALLED_SCRIPT},
        dir, 60);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(status, 0) << engine::io::File::ReadAllText(dir + "/program.log").value_or("");
    // Waiting for the download would take 8 s from its start, on top of the run itself.
    EXPECT_LT(seconds, 8.0);
    const std::vector<std::string> requests = host.RequestLog();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back(), "good /icons-stalled/Content/Cross%20Promo/3.png");
}

}  // namespace
