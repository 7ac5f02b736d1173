// The toolkit showcase at 1080x1920: our drawing of one of its frames against SDL2's software
// renderer drawing the same textured triangles (glyphs included, from the same atlas), and our
// whole engine frame against the time a frame has at 60 frames a second.
//
// Run it (after configuring with -DCOLORWOOD_BENCH=ON):
//   build/<dir>/bench/showcase/bench_showcase [--showcase_pictures=DIR] [benchmark flags]
// Before timing, the frame is drawn once by each side from transparent black and the pictures
// are compared, one line each, and the program exits 1 without timing when one is farther from
// the other than its bound (kSameFrame, kSdlBound below):
//   showcase check gathered ...        our drawing of the gathered frame against the engine's
//                                      own render of it: must be the same pixels
//   showcase check sdl ...             SDL's picture against ours
//   showcase check sdl_untextured ...  the same with SDL drawing plain images untextured
//   showcase contents items=N triangles=T textures=K approximated=A skipped_cameras=C
// With --showcase_pictures the pictures are written there as PNG files to look at. Then, besides
// Google Benchmark's table (on stderr), with medians over the repetitions:
//   showcase draw ours_ms=X sdl_ms=Y ratio=R             drawing the frame, each side alone
//   showcase draw_untextured ours_ms=X sdl_ms=Y ratio=R  the same, SDL drawing plain images
//                                                        as untextured geometry
//   showcase render ours_ms=X budget_ms=16.667 budget_share=S   Camera::RenderAll: gathering,
//                                                        sorting and drawing
//   showcase frame ours_ms=X budget_ms=16.667 budget_share=S    a whole engine frame: input,
//                                                        updates, tweens, layout, rendering

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/showcase/ShowcaseScene.h"
#include "bench/showcase/SdlShowcaseRenderer.h"
#include "bench/showcase/ShowcaseFrame.h"
#include "bench/support/PictureCheck.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

namespace bench_showcase {
namespace {

namespace fs = std::filesystem;
using bench_support::PictureBound;
using bench_support::PictureCheck;
using engine::core::Color32;
using engine::headless::HeadlessBackend;
using engine::render::Camera;
using engine::render::Rasterizer;
using engine::render::Screen;
using engine::render::Texture2D;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// A second of the scene before measuring, so the tweened fill and the fading group are midway
// rather than at their empty start.
constexpr int kSettleFrames = 60;
// A frame's time at 60 frames a second.
constexpr double kBudgetMs = 1000.0 / 60.0;
// Drawing the gathered frame is what the engine's render does: the same pixels.
constexpr PictureBound kSameFrame{0.0, 0, 0.0};
// SDL blends and filters with its own rounding and covers triangle edges by its own rule:
// channels a step apart, and only edge pixels far apart (measured: mean 0.05 textured, 0.10
// untextured, 0.1% of the pixels more than 8 apart). A misplaced item or a lost tint goes far
// past this.
constexpr PictureBound kSdlBound{0.25, 255, 0.003};

// The booted scene and the peer built from one of its frames, for the whole run.
struct Showcase {
    fs::path dataDir;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<SdlShowcaseRenderer> sdl;
    std::unique_ptr<SdlShowcaseRenderer> sdlUntextured;
    std::vector<FramePass> frame;
    std::unique_ptr<Texture2D> drawTarget;
    Rasterizer rasterizer;
    int skippedCameras = 0;
};

Showcase& TheShowcase() {
    static Showcase showcase;
    return showcase;
}

void Boot() {
    Showcase& s = TheShowcase();
    s.dataDir =
        fs::temp_directory_path() / ("colorwood-bench-showcase-" + std::to_string(::getpid()));
    fs::remove_all(s.dataDir);
    engine::RuntimeSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.seed = 1;
    settings.dataDir = s.dataDir.string();
    s.backend = std::make_unique<HeadlessBackend>(settings);
    engine::core::SceneManager::Register(colorwood::kShowcaseSceneName,
                                         colorwood::BuildShowcaseScene);
    engine::core::SceneManager::LoadScene(colorwood::kShowcaseSceneName);
    s.backend->RunFrames(kSettleFrames);
    if (Screen::width() != kWidth || Screen::height() != kHeight) {
        std::fprintf(stderr, "the screen is %dx%d, not %dx%d\n", Screen::width(), Screen::height(),
                     kWidth, kHeight);
        std::exit(1);
    }
    s.frame = GatherScreenFrame(s.skippedCameras);
    s.drawTarget = std::make_unique<Texture2D>(kWidth, kHeight);
    s.sdl = std::make_unique<SdlShowcaseRenderer>(kWidth, kHeight, s.frame, WhiteImages::Textured);
    s.sdlUntextured =
        std::make_unique<SdlShowcaseRenderer>(kWidth, kHeight, s.frame, WhiteImages::Untextured);
}

void ShutDown() {
    Showcase& s = TheShowcase();
    s.sdl.reset();
    s.sdlUntextured.reset();
    s.frame.clear();
    s.backend.reset();
    std::error_code ignored;
    fs::remove_all(s.dataDir, ignored);
}

const engine::render::Texture2D& OurFrame() { return Screen::Framebuffer().ColorBuffer(); }

// A whole engine frame: input, updates, tweens, layout, mesh upkeep and rendering.
void OursFrame(benchmark::State& state) {
    HeadlessBackend& backend = *TheShowcase().backend;
    for (auto _ : state) {
        backend.RunFrames(1);
        benchmark::DoNotOptimize(OurFrame().Pixels().data());
    }
}

// The engine's render: collecting the canvases' items, sorting and rasterizing them.
void OursRender(benchmark::State& state) {
    for (auto _ : state) {
        Camera::RenderAll();
        benchmark::DoNotOptimize(OurFrame().Pixels().data());
    }
}

// Drawing alone: the gathered frame through the rasterizer, as SDL draws it below.
void OursDraw(benchmark::State& state) {
    Showcase& s = TheShowcase();
    for (auto _ : state) {
        DrawFrame(s.frame, *s.drawTarget, s.rasterizer);
        benchmark::DoNotOptimize(s.drawTarget->Pixels().data());
    }
}

void Sdl(benchmark::State& state, WhiteImages whiteImages) {
    Showcase& s = TheShowcase();
    SdlShowcaseRenderer& sdl = whiteImages == WhiteImages::Textured ? *s.sdl : *s.sdlUntextured;
    for (auto _ : state) {
        sdl.Draw();
        benchmark::DoNotOptimize(sdl.pixels());
    }
}

// SDL's surface as RGBA bytes, row 0 the bottom row like our frame.
std::vector<std::uint8_t> SdlPixelsBottomUp(const SdlShowcaseRenderer& sdl) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y) {
        std::memcpy(&out[static_cast<std::size_t>(y) * kWidth * 4],
                    sdl.pixels() + static_cast<std::size_t>(kHeight - 1 - y) * sdl.pitch(),
                    static_cast<std::size_t>(kWidth) * 4);
    }
    return out;
}

std::span<const std::uint8_t> Bytes(std::span<const Color32> pixels) {
    return {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * sizeof(Color32)};
}

void Save(const std::string& dir, const char* name, std::span<const std::uint8_t> rgba) {
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    const std::string path = (fs::path(dir) / name).string();
    std::string error;
    if (!engine::AppRuntime::SavePixels(path, rgba, kWidth, kHeight, error)) {
        std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), error.c_str());
    }
}

// Draws the frame once with the engine's render, with our drawing of the gathered frame and with
// each SDL peer, all from transparent black, and compares the pictures with ours. Writes them
// into picturesDir when it is not empty.
std::vector<PictureCheck> ComparePictures(const std::string& picturesDir) {
    Showcase& s = TheShowcase();
    Screen::Framebuffer().ColorBuffer().Fill(Color32{});
    Camera::RenderAll();
    s.drawTarget->Fill(Color32{});
    DrawFrame(s.frame, *s.drawTarget, s.rasterizer);
    const auto ours = s.drawTarget->Pixels();
    std::vector<PictureCheck> checks;
    checks.push_back({"gathered", bench_support::Compare(Bytes(ours), Bytes(OurFrame().Pixels())),
                      kSameFrame});
    SdlShowcaseRenderer* peers[2] = {s.sdl.get(), s.sdlUntextured.get()};
    const char* names[2] = {"sdl", "sdl_untextured"};
    for (int i = 0; i < 2; ++i) {
        peers[i]->ClearSurface();
        peers[i]->Draw();
        const std::vector<std::uint8_t> theirs = SdlPixelsBottomUp(*peers[i]);
        checks.push_back({names[i], bench_support::Compare(Bytes(ours), theirs), kSdlBound});
        if (!picturesDir.empty()) {
            Save(picturesDir, (std::string("showcase-") + names[i] + ".png").c_str(), theirs);
        }
    }
    if (!picturesDir.empty()) Save(picturesDir, "showcase-ours.png", Bytes(ours));
    return checks;
}

// Collects milliseconds per iteration by benchmark name for the summary lines: the median over
// the repetitions, or the single run's figure when there is one repetition.
class Summary : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double ms = run.GetAdjustedRealTime() * 1000.0 /
                              benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string& name = run.run_name.function_name;
            if (run.aggregate_name == "median") {
                medianMs[name] = ms;
                m_fromMedian[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !m_fromMedian[name]) {
                medianMs[name] = ms;
            }
        }
    }

private:
    std::map<std::string, bool> m_fromMedian;
};

}  // namespace
}  // namespace bench_showcase

int main(int argc, char** argv) {
    using namespace bench_showcase;
    std::vector<char*> args;
    std::string picturesDir;
    const std::string picturesFlag = "--showcase_pictures=";
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], picturesFlag.c_str(), picturesFlag.size()) == 0) {
            picturesDir = argv[i] + picturesFlag.size();
        } else {
            args.push_back(argv[i]);
        }
    }
    std::string reps = "--benchmark_repetitions=7";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string unit = "--benchmark_time_unit=ms";
    std::string minTime = "--benchmark_min_time=0.3";
    if (args.size() == 1) {
        args.push_back(reps.data());
        args.push_back(interleave.data());
        args.push_back(unit.data());
        args.push_back(minTime.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    Boot();
    const std::vector<PictureCheck> checks = ComparePictures(picturesDir);
    bool same = true;
    for (const PictureCheck& check : checks) {
        std::printf("%s\n", check.Line("showcase").c_str());
        same = same && check.Holds();
    }
    const Showcase& s = TheShowcase();
    std::printf(
        "showcase contents items=%d triangles=%d textures=%d approximated=%d skipped_cameras=%d\n",
        s.sdl->items(), s.sdl->triangles(), s.sdl->textures(), s.sdl->approximated(),
        s.skippedCameras);
    std::fflush(stdout);
    if (!same) {
        std::fprintf(stderr, "bench_showcase: the pictures disagree; not timing\n");
        ShutDown();
        return 1;
    }

    benchmark::RegisterBenchmark("ours/draw", OursDraw);
    benchmark::RegisterBenchmark("sdl/draw", Sdl, WhiteImages::Textured);
    benchmark::RegisterBenchmark("sdl/draw_untextured", Sdl, WhiteImages::Untextured);
    benchmark::RegisterBenchmark("ours/render", OursRender);
    benchmark::RegisterBenchmark("ours/frame", OursFrame);
    Summary summary;
    summary.SetOutputStream(&std::cerr);
    summary.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&summary);

    const double draw = summary.medianMs["ours/draw"];
    for (const char* name : {"draw", "draw_untextured"}) {
        const double sdl = summary.medianMs[std::string("sdl/") + name];
        if (draw <= 0 || sdl <= 0) continue;
        std::printf("showcase %s ours_ms=%.3f sdl_ms=%.3f ratio=%.2f\n", name, draw, sdl,
                    draw / sdl);
    }
    for (const char* name : {"render", "frame"}) {
        const double ours = summary.medianMs[std::string("ours/") + name];
        if (ours <= 0) continue;
        std::printf("showcase %s ours_ms=%.3f budget_ms=%.3f budget_share=%.2f\n", name, ours,
                    kBudgetMs, ours / kBudgetMs);
    }
    for (const std::string& line : TheShowcase().backend->LogLines()) {
        if (line.find("rror") != std::string::npos) std::fprintf(stderr, "log: %s\n", line.c_str());
    }
    ShutDown();
    return 0;
}
