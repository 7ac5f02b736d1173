// Main-thread time of the launch and the home screen's page grid while the content host stalls
// (it takes connections and never answers), next to the same run with no host configured, in
// the same program. Every frame is timed on the main thread, the ones of the taps too, both as
// the main thread's own processor time and as time on the clock; prints one summary line:
//   promolaunch frames=N stalled_max_ms=X nohost_max_ms=Y ratio=X/Y stalled_cpu_max_ms=C
//   nohost_cpu_max_ms=D budget_ms=20 stalled_worst=F:SCENE nohost_worst=F:SCENE
//   stalled_home_s=A nohost_home_s=B
// and fails (exit status 1) when a frame takes more than kBudgetMs of the main thread's
// processor time, with the host stalled or without a host, or when a stalled frame takes more
// time on the clock than the no-host run's longest frame plus kSlackMs: waiting for the network
// must never land on the main thread. (The budget is held to processor time because on a
// shared machine the clock also counts the time other programs take the processor away; a
// main thread that waits shows on the clock, which the comparison with the no-host run checks.)
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_shell/AppScenes.h"
#include "app_shell/services/Globale.h"
#include "cross_promo/ContentHost.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/io/web/WebRequests.h"

namespace {

constexpr double kSlackMs = 20.0;
// No frame of the launch and the home screen may take more of the main thread's processor time
// than this, host or no host.
constexpr double kBudgetMs = 20.0;

// The calling thread's processor time in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}
constexpr int kFramesAfterHome = 240;

// A host on 127.0.0.1 that accepts connections and never says a word, not even a TLS hello.
class SilentHost {
public:
    SilentHost() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 64);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~SilentHost() { ::close(m_fd); }
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

struct Run {
    // The longest frame on the clock.
    double maxFrameMs = 0.0;
    // The frame that took the most processor time of the main thread: that time, its number and
    // the scene it ran in.
    double maxCpuMs = 0.0;
    int worstFrame = -1;
    std::string worstScene;
    double homeSeconds = 0.0;
    int frames = 0;
    bool reachedHome = false;
    bool tapped = false;
};

// Launches the app headless on a small screen, opens the page grid (its promotion tile asks
// for its icon) and times every frame's main-thread work.
Run LaunchOnce(const std::string& host) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("colorwood-bench-promo-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::core::Log::SetEcho(false);
    colorwood::Globale::Reset();
    colorwood::ContentHost::Set(host);
    Run run;
    {
        engine::RuntimeSettings settings;
        settings.width = 360;
        settings.height = 640;
        settings.seed = 1;
        settings.dataDir = dir.string();
        engine::headless::HeadlessBackend backend(settings);
        colorwood::RegisterAppScenes();
        engine::core::SceneManager::LoadScene(colorwood::LaunchSceneName());
        const auto start = std::chrono::steady_clock::now();
        auto frame = [&] {
            const auto before = std::chrono::steady_clock::now();
            const double cpuBefore = ThreadCpuMs();
            backend.RunFrames(1);
            const double cpu = ThreadCpuMs() - cpuBefore;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                    .count();
            run.maxFrameMs = std::max(run.maxFrameMs, ms);
            if (cpu > run.maxCpuMs) {
                run.maxCpuMs = cpu;
                run.worstFrame = run.frames;
                run.worstScene = engine::core::SceneManager::GetActiveScene().name();
            }
            ++run.frames;
        };
        // A tap as the script runner does it, press and release a frame apart, with both of its
        // frames timed (the home screen builds its grids in the frames right after a tap).
        auto tap = [&](const char* name) {
            const auto at = backend.ScreenCentreOf(name);
            if (!at) return false;
            backend.PointerDown(*at);
            frame();
            backend.PointerUp(*at);
            frame();
            return true;
        };
        // Real time passes for the network; the virtual clock only moves with frames.
        while (engine::core::SceneManager::GetActiveScene().name() != "Game" &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        run.reachedHome = engine::core::SceneManager::GetActiveScene().name() == "Game";
        run.homeSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The home screen's own set-up runs in the frames after it becomes active.
        for (int i = 0; i < 30; ++i) frame();
        run.tapped = tap("WelcomeOkButton");
        for (int i = 0; i < 30; ++i) frame();
        run.tapped = tap("ColorBookButton") && run.tapped;
        for (int i = 0; i < kFramesAfterHome; ++i) frame();
    }
    engine::io::WebRequests::Shutdown();
    colorwood::ContentHost::Reset();
    std::filesystem::remove_all(dir);
    return run;
}

Run g_stalled;
Run g_noHost;

void BM_LaunchWithStalledHost(benchmark::State& state) {
    SilentHost host;
    for (auto _ : state) {
        g_stalled = LaunchOnce("https://127.0.0.1:" + std::to_string(host.Port()) + "/colorwood");
        if (!g_stalled.reachedHome) state.SkipWithError("the home screen never came");
        if (!g_stalled.tapped) state.SkipWithError("a button of the home screen was not there");
    }
    state.counters["max_frame_ms"] = g_stalled.maxFrameMs;
    state.counters["max_cpu_ms"] = g_stalled.maxCpuMs;
}
BENCHMARK(BM_LaunchWithStalledHost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_LaunchWithoutHost(benchmark::State& state) {
    for (auto _ : state) {
        g_noHost = LaunchOnce("");
        if (!g_noHost.reachedHome) state.SkipWithError("the home screen never came");
        if (!g_noHost.tapped) state.SkipWithError("a button of the home screen was not there");
    }
    state.counters["max_frame_ms"] = g_noHost.maxFrameMs;
    state.counters["max_cpu_ms"] = g_noHost.maxCpuMs;
}
BENCHMARK(BM_LaunchWithoutHost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf(
        "promolaunch frames=%d stalled_max_ms=%.2f nohost_max_ms=%.2f ratio=%.3f "
        "stalled_cpu_max_ms=%.2f nohost_cpu_max_ms=%.2f budget_ms=%.0f "
        "stalled_worst=%d:%s nohost_worst=%d:%s stalled_home_s=%.2f nohost_home_s=%.2f\n",
        g_stalled.frames, g_stalled.maxFrameMs, g_noHost.maxFrameMs,
        g_noHost.maxFrameMs > 0.0 ? g_stalled.maxFrameMs / g_noHost.maxFrameMs : 0.0,
        g_stalled.maxCpuMs, g_noHost.maxCpuMs, kBudgetMs,
        g_stalled.worstFrame, g_stalled.worstScene.c_str(), g_noHost.worstFrame,
        g_noHost.worstScene.c_str(), g_stalled.homeSeconds, g_noHost.homeSeconds);
    int status = 0;
    if (!g_stalled.reachedHome || !g_noHost.reachedHome || !g_stalled.tapped ||
        !g_noHost.tapped) {
        std::printf("promolaunch: a run did not reach the home screen's page grid\n");
        status = 1;
    }
    if (g_stalled.maxFrameMs > g_noHost.maxFrameMs + kSlackMs) {
        std::printf(
            "promolaunch: a frame with the host stalled took %.2f ms, over %.2f + %.0f ms\n",
            g_stalled.maxFrameMs, g_noHost.maxFrameMs, kSlackMs);
        status = 1;
    }
    for (const Run* run : {&g_stalled, &g_noHost}) {
        if (run->maxCpuMs > kBudgetMs) {
            std::printf(
                "promolaunch: frame %d (%s) %s took %.2f ms of the main thread, over the %.0f ms "
                "budget\n",
                run->worstFrame, run->worstScene.c_str(),
                run == &g_stalled ? "with the host stalled" : "without a host", run->maxCpuMs,
                kBudgetMs);
            status = 1;
        }
    }
    return status;
}
