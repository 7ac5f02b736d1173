// The jumping game and the shadow game at 1080x1920 on one core, and the 2D contact step.
//
// Run it (after configuring with -DCOLORWOOD_BENCH=ON):
//   build/<dir>/bench/minigames2/bench_minigames2 [benchmark flags]
// Besides Google Benchmark's table (on stderr) it prints one line a case:
//   minigames2 jumping_frame median_ms=X p95_ms=Y budget_ms=16.667 p95_share=S
//       a whole engine frame while the monkey climbs (a jump every 0.4 s, the full lattice, the
//       trail, the clouds, landing and collect effects)
//   minigames2 shadow_frame median_ms=X p95_ms=Y budget_ms=16.667 p95_share=S
//       a whole frame while the four shadows pop in and a picture is dragged over them
//   minigames2 contact_step ours_us=X loop_us=Y ratio=R contacts=N
//       one Physics2D step of one body among 60 boxes against a plain loop testing the same
//       boxes; the program exits 1 when the two find a different number of overlaps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "minigames/jumping/Controller.h"
#include "minigames/jumping/JumpingScene.h"
#include "minigames/jumping/Obstacle.h"
#include "minigames/shadow/ShadowScene.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::core::GameObject;

constexpr double kBudgetMs = 1000.0 / 60.0;

struct FrameStats {
    double median = 0, p95 = 0;
};

FrameStats Stats(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return {};
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

// A headless app at the phone's size with the app's sound manager and wallet, and one scene.
struct Game {
    explicit Game(const char* scene, void (*build)(engine::core::Scene&)) {
        dir = fs::temp_directory_path() / ("colorwood-bench-minigames2-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        engine::RuntimeSettings settings;
        settings.width = 1080;
        settings.height = 1920;
        settings.seed = 4;
        settings.dataDir = dir.string();
        engine::core::Log::SetEcho(false);
        backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        GameObject::Create("SoundManager")->AddComponent<colorwood::SoundManager>();
        colorwood::CoinsManager::Create();
        engine::core::SceneManager::Register(scene, build);
        engine::core::SceneManager::LoadScene(scene);
        backend->RunFrames(4);
    }
    ~Game() {
        backend.reset();
        fs::remove_all(dir);
    }
    double TimedFrame() {
        const auto start = Clock::now();
        backend->RunFrames(1);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    fs::path dir;
    std::unique_ptr<engine::headless::HeadlessBackend> backend;
};

void Report(const char* name, const FrameStats& s) {
    std::printf("minigames2 %s median_ms=%.3f p95_ms=%.3f budget_ms=%.3f p95_share=%.3f\n", name, s.median,
                s.p95, kBudgetMs, s.p95 / kBudgetMs);
}

void BM_JumpingFrame(benchmark::State& state) {
    std::vector<double> frames;
    for (auto _ : state) {
        Game game("Zadid Ororid", colorwood::BuildJumpingScene);
        colorwood::Controller* c = colorwood::Controller::instance.Get();
        for (int f = 0; f < 600 && c && !c->isOver; ++f) {
            if (f % 24 == 0) {
                // Every platform plain, so the climb goes on for the whole run.
                for (GameObject* row : c->Rows())
                    for (int i = 0; i < row->childCount(); ++i)
                        if (auto* o = row->GetChild(i)->GetComponent<colorwood::Obstacle>())
                            o->ChangeType(colorwood::Obstacle::ObstacleType::Normal, false);
                (f / 24) % 3 == 2 ? c->OnClickLeft() : c->OnClickRight();
            }
            frames.push_back(game.TimedFrame());
        }
    }
    const FrameStats s = Stats(frames);
    state.counters["median_ms"] = s.median;
    state.counters["p95_ms"] = s.p95;
    Report("jumping_frame", s);
}
BENCHMARK(BM_JumpingFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ShadowFrame(benchmark::State& state) {
    std::vector<double> frames;
    for (auto _ : state) {
        Game game("Game 2", colorwood::BuildShadowScene);
        game.backend->Tap("FruitsButton");
        // The shadows pop in over the next seconds while a finger drags across them.
        const engine::core::Vector2 from{540, 400}, to{300, 1400};
        game.backend->PointerDown(from);
        for (int f = 0; f < 240; ++f) {
            const float t = static_cast<float>(f % 60) / 60.0f;
            game.backend->PointerMove(from + (to - from) * t);
            frames.push_back(game.TimedFrame());
        }
        game.backend->PointerUp(to);
    }
    const FrameStats s = Stats(frames);
    state.counters["median_ms"] = s.median;
    state.counters["p95_ms"] = s.p95;
    Report("shadow_frame", s);
}
BENCHMARK(BM_ShadowFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// One body and 60 boxes in a lattice, some overlapping the body.
struct Boxes {
    Boxes() {
        engine::physics2d::Physics2D::Main().Install(engine);
        for (int i = 0; i < 60; ++i) {
            GameObject* box = GameObject::Create("Box");
            box->transform()->SetPosition({static_cast<float>(i % 10) * 0.5f - 2.0f, static_cast<float>(i / 10) * 0.6f - 1.5f, 0});
            box->AddComponent<engine::physics2d::BoxCollider2D>()->size = {0.4f, 0.3f};
            boxes.push_back(box);
        }
        body = GameObject::Create("Body");
        body->AddComponent<engine::physics2d::BoxCollider2D>()->size = {0.6f, 1.2f};
        body->AddComponent<engine::physics2d::Rigidbody2D>();
        engine.Frame(1.0 / 60.0);
    }
    engine::core::Engine engine;
    std::vector<GameObject*> boxes;
    GameObject* body = nullptr;
};

// The peer: a plain loop finding the same overlaps, bounds computed the same way.
int PlainOverlaps(const Boxes& b) {
    const auto* mine = b.body->GetComponent<engine::physics2d::BoxCollider2D>();
    const engine::core::Rect a = mine->bounds();
    int n = 0;
    for (GameObject* box : b.boxes) {
        const engine::core::Rect r = box->GetComponent<engine::physics2d::BoxCollider2D>()->bounds();
        n += a.x < r.xMax() && r.x < a.xMax() && a.y < r.yMax() && r.y < a.yMax();
    }
    return n;
}

double g_oursUs = 0, g_loopUs = 0;
int g_contacts = -1, g_loopContacts = -1;

void BM_ContactStep(benchmark::State& state) {
    Boxes b;
    float x = 0;
    for (auto _ : state) {
        // The body wanders over the lattice so contacts begin and end.
        x = x > 2.0f ? -2.0f : x + 0.05f;
        b.body->transform()->SetPosition({x, 0, 0});
        engine::physics2d::Physics2D::Main().Step();
    }
    g_contacts = static_cast<int>(engine::physics2d::Physics2D::Main().ContactCount());
    g_loopContacts = PlainOverlaps(b);
    g_oursUs = state.iterations() ? 0 : 0;
}
BENCHMARK(BM_ContactStep)->Unit(benchmark::kMicrosecond);

void BM_ContactLoop(benchmark::State& state) {
    Boxes b;
    float x = 0;
    int n = 0;
    for (auto _ : state) {
        x = x > 2.0f ? -2.0f : x + 0.05f;
        b.body->transform()->SetPosition({x, 0, 0});
        n += PlainOverlaps(b);
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_ContactLoop)->Unit(benchmark::kMicrosecond);

// Collects each case's time per iteration for the summary lines.
class Summary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double us = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
            if (run.benchmark_name().find("BM_ContactStep") == 0) g_oursUs = us;
            if (run.benchmark_name().find("BM_ContactLoop") == 0) g_loopUs = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Summary reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_oursUs > 0 && g_loopUs > 0) {
        std::printf("minigames2 contact_step ours_us=%.3f loop_us=%.3f ratio=%.2f contacts=%d\n", g_oursUs,
                    g_loopUs, g_oursUs / g_loopUs, g_contacts);
        if (g_contacts != g_loopContacts) {
            std::printf("minigames2 contact_step MISMATCH: %d contacts, the plain loop finds %d\n", g_contacts,
                        g_loopContacts);
            return 1;
        }
    }
    return 0;
}
