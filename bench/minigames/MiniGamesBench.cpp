// Frame times of the mini-games on one core at 1080x1920, the whole frame (input, scripts of
// the scene, particles, layout, software rendering), against the 16.7 ms budget of 60 frames a
// second:
//   fireworks/stress   six strokes drawn in two seconds, then their burns and bursts (a dozen
//                      bursts alive at the peak), 300 frames
//   fireworks/idle     the same sky with nothing drawn, 120 frames: the renderer's share
//   connect_fruit/drag an 8-row level with one half dragged in circles over the rows, 240
//                      frames; also counts the components before and after the drag (nothing
//                      may be created per frame) and the grid's cell size (no relayout)
// stdout: one line per case,
//   minigames CASE median_ms=X p95_ms=Y budget_ms=16.7 p95_over_budget=Y/16.7 ...
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app_shell/AppScenes.h"
#include "app_shell/services/Globale.h"
#include "minigames/connect_fruit/CustomGridLayoutGroup.h"
#include "minigames/connect_fruit/DraggableItem.h"
#include "minigames/connect_fruit/FruitInfo.h"
#include "minigames/connect_fruit/LevelManager.h"
#include "minigames/fireworks/LineDraw.h"
#include "platform/backends/AppRuntime.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/prefs/Prefs.h"

namespace {

using engine::core::Vector2;
constexpr double kBudgetMs = 1000.0 / 60.0;

// One case's results: frameMs holds a time for each measured frame, in the order they ran, and
// extra is ready-made text that Print puts at the end of the line.
struct Figures {
    std::vector<double> frameMs;
    std::string extra;
};

// Each benchmark body fills its own global and main prints them after the run. A case left out by
// a filter keeps an empty frameMs, and Print then skips it.
Figures g_fireworks;
Figures g_idle;
Figures g_fruit;

// Starts a headless app from a known state: the data directory is emptied so files of an earlier
// run cannot affect this one, and the seed is fixed. The caller owns the backend and loads a scene
// after this returns, once the scenes are registered.
std::unique_ptr<engine::headless::HeadlessBackend> Boot(const std::string& dir) {
    engine::core::Log::SetEcho(false);
    std::filesystem::remove_all(dir);
    colorwood::Globale::Reset();
    engine::RuntimeSettings settings;
    settings.width = 1080;
    settings.height = 1920;
    settings.seed = 7;
    settings.dataDir = dir;
    auto backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
    colorwood::RegisterAppScenes();
    return backend;
}

// Adds up the particles of the object's own system, if it has one, and of all its descendants by
// recursion.
int ParticlesIn(engine::core::GameObject* object) {
    int n = 0;
    if (auto* p = object->GetComponent<engine::fx::ParticleSystem>()) n += p->particleCount();
    for (int i = 0; i < object->childCount(); ++i) n += ParticlesIn(object->GetChild(i));
    return n;
}

// Advances the app by exactly one frame and returns its wall time in milliseconds. Pointer calls
// made beforehand lie outside the measured span; only the frame that follows them is timed.
double TimedFrame(engine::headless::HeadlessBackend& backend) {
    const auto start = std::chrono::steady_clock::now();
    backend.RunFrames(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void FireworksStress(benchmark::State& state) {
    for (auto _ : state) {
        auto backend = Boot("/tmp/colorwood-bench-fireworks");
        engine::core::SceneManager::LoadScene("FireWorks");
        // Ten unmeasured frames, so the cost of starting the scene stays out of the figures.
        backend->RunFrames(10);
        Figures figures;
        int peakBursts = 0;
        int peakParticles = 0;
        // Six strokes of 20 frames each, 120 frames in all (two seconds), then their burns.
        for (int frame = 0; frame < 300; ++frame) {
            // Frame 47, for example, is step 7 of stroke 2. From frame 120 on stroke is 6 or more,
            // so the remaining 180 frames run without input.
            const int stroke = frame / 20;
            const int step = frame % 20;
            if (stroke < 6) {
                // Strokes start 150 pixels apart, from x = 150 to x = 900, and sway by up to 40.
                // Each runs from y = 300 to 300 + 70 * 19 = 1630, so every point stays inside the
                // 1080x1920 screen.
                const float x = 150.0f + 150.0f * stroke;
                const Vector2 at{x + 40.0f * std::sin(step * 0.4f), 300.0f + 70.0f * step};
                // One press, 18 moves and one release make up a stroke, so each is finished before
                // the next begins.
                if (step == 0)
                    backend->PointerDown(at);
                else if (step == 19)
                    backend->PointerUp(at);
                else
                    backend->PointerMove(at);
            }
            figures.frameMs.push_back(TimedFrame(*backend));
            // The counting from here on comes after the frame was timed, so walking the scene adds
            // nothing to frameMs.
            if (auto* draw = colorwood::LineDraw::instance.Get()) {
                peakBursts = std::max(peakBursts, draw->LiveBursts());
            }
            int particles = 0;
            for (engine::core::GameObject* root :
                 engine::core::SceneManager::GetActiveScene().GetRootGameObjects()) {
                particles += ParticlesIn(root);
            }
            peakParticles = std::max(peakParticles, particles);
        }
        figures.extra = "peak_bursts=" + std::to_string(peakBursts) +
                        " peak_particles=" + std::to_string(peakParticles);
        g_fireworks = figures;
    }
}

// The same sky with nothing drawn: what the frame costs without lines and particles.
void FireworksIdle(benchmark::State& state) {
    for (auto _ : state) {
        auto backend = Boot("/tmp/colorwood-bench-fireworks-idle");
        engine::core::SceneManager::LoadScene("FireWorks");
        backend->RunFrames(10);
        Figures figures;
        // Boot, scene and warm-up match the stress case, which keeps the two sets of frame times
        // comparable.
        for (int frame = 0; frame < 120; ++frame) figures.frameMs.push_back(TimedFrame(*backend));
        g_idle = figures;
    }
}

void FruitDrag(benchmark::State& state) {
    for (auto _ : state) {
        auto backend = Boot("/tmp/colorwood-bench-fruit");
        // Written after Boot has emptied the data directory and before LoadScene, so the value is
        // in place when the scene starts.
        engine::prefs::Prefs::SetInt("Completedlevel", 8);
        engine::core::SceneManager::LoadScene("ConnectFruit");
        backend->RunSeconds(1.5);
        backend->Tap("LevelButton9");
        backend->RunSeconds(1.5);
        colorwood::LevelManager* level = colorwood::LevelManager::instance.Get();
        colorwood::FruitInfo* row =
            level->FruitesParent->GetChild(0)->GetComponent<colorwood::FruitInfo>();
        // The press has to land on the first row's right half, so its screen position is taken
        // from the running layout.
        const Vector2 from = *engine::AppRuntime::ScreenCentreOf(*row->RightDisplay->gameObject());
        const Vector2 cell = level->parentImage->cellSize();
        Figures figures;
        backend->PointerDown(from);
        backend->RunFrames(3);
        // Counted after the press and three frames, so components created by picking the half up
        // are not mistaken for growth during the drag.
        const std::size_t before = engine::core::Engine::Current()->componentCount();
        for (int frame = 0; frame < 240; ++frame) {
            // The angle grows by 0.05 a frame, so 240 frames make nearly two turns. The path is an
            // ellipse around (540, 900), with x from 190 to 890 and y from 300 to 1500.
            const float a = frame * 0.05f;
            backend->PointerMove({540.0f + 350.0f * std::cos(a), 900.0f + 600.0f * std::sin(a)});
            figures.frameMs.push_back(TimedFrame(*backend));
        }
        // Both this count and the cell size are read before the release, so they show only what
        // the drag itself changed.
        const std::size_t after = engine::core::Engine::Current()->componentCount();
        const bool sameCell = level->parentImage->cellSize() == cell;
        // The release is at the point of the press, not at the last drag position, and two
        // unmeasured frames follow before the backend is destroyed.
        backend->PointerUp(from);
        backend->RunFrames(2);
        figures.extra = "components_before=" + std::to_string(before) +
                        " components_after=" + std::to_string(after) + " cell_size_unchanged=" +
                        (sameCell ? std::string("yes") : std::string("no"));
        g_fruit = figures;
    }
}

// Takes its own copy of the figures, so sorting leaves the caller's frames in running order.
void Print(const char* name, Figures figures) {
    if (figures.frameMs.empty()) return;
    std::sort(figures.frameMs.begin(), figures.frameMs.end());
    // With an even number of frames this is the upper of the two middle values: index 120 of 240.
    const double median = figures.frameMs[figures.frameMs.size() / 2];
    // The nearest-rank percentile: for 240 frames the rank is 228, so index 227. The check for an
    // empty list above keeps the rank at 1 or more.
    const double p95 =
        figures.frameMs[static_cast<std::size_t>(std::ceil(0.95 * figures.frameMs.size())) - 1];
    std::printf("minigames %s median_ms=%.2f p95_ms=%.2f budget_ms=%.1f p95_over_budget=%.2f %s\n",
                name, median, p95, kBudgetMs, p95 / kBudgetMs, figures.extra.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Each body plays a whole scripted session and times its own frames, so one iteration is
    // enough; the library would otherwise choose the number of repeats itself. The time in its
    // table also covers Boot and the warm-up, unlike the printed lines.
    benchmark::RegisterBenchmark("fireworks/stress", FireworksStress)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("connect_fruit/drag", FruitDrag)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fireworks/idle", FireworksIdle)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Print("fireworks/idle", g_idle);
    Print("fireworks/stress", g_fireworks);
    Print("connect_fruit/drag", g_fruit);
    return 0;
}
