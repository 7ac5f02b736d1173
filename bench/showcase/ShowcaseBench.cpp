// The toolkit showcase at 1080x1920: our frame and our rendering against SDL2's software
// renderer drawing the same textured triangles (glyphs included, from the same atlas).
//
// Run it (after configuring with -DCOLORWOOD_BENCH=ON):
//   build/<dir>/bench/showcase/bench_showcase [--showcase_pictures=DIR] [benchmark flags]
// It prints, besides Google Benchmark's table (on stderr):
//   showcase render ours_ms=X sdl_ms=Y ratio=R   Camera::RenderAll against SDL's draw
//   showcase frame ours_ms=X sdl_ms=Y ratio=R    a whole engine frame against the same SDL draw
//   showcase render_untextured ...              the same, SDL drawing plain images untextured
//   showcase check mean_abs_diff=D share_over_8=S ... items=N triangles=T textures=K ...
// with medians over the repetitions. The check line compares the two pictures of one frame;
// with --showcase_pictures both are written there as PNG files to look at.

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
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

namespace bench_showcase {
namespace {

namespace fs = std::filesystem;
using engine::core::Color32;
using engine::headless::HeadlessBackend;
using engine::render::Camera;
using engine::render::Screen;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// A second of the scene before measuring, so the tweened fill and the fading group are midway
// rather than at their empty start.
constexpr int kSettleFrames = 60;

// The booted scene and the peer built from one of its frames, for the whole run.
struct Showcase {
    fs::path dataDir;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<SdlShowcaseRenderer> sdl;
    std::unique_ptr<SdlShowcaseRenderer> sdlUntextured;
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
    const std::vector<FramePass> frame = GatherScreenFrame(s.skippedCameras);
    s.sdl = std::make_unique<SdlShowcaseRenderer>(kWidth, kHeight, frame, WhiteImages::Textured);
    s.sdlUntextured =
        std::make_unique<SdlShowcaseRenderer>(kWidth, kHeight, frame, WhiteImages::Untextured);
}

void ShutDown() {
    Showcase& s = TheShowcase();
    s.sdl.reset();
    s.sdlUntextured.reset();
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

// Rendering alone: collecting the canvases' items and rasterizing them into the frame.
void OursRender(benchmark::State& state) {
    for (auto _ : state) {
        Camera::RenderAll();
        benchmark::DoNotOptimize(OurFrame().Pixels().data());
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

struct Difference {
    double meanAbs = 0;     // mean absolute channel difference, 0..255
    double shareOver8 = 0;  // share of pixels with a channel more than 8 apart
};

Difference Compare(std::span<const Color32> ours, const std::vector<std::uint8_t>& theirs) {
    double sum = 0;
    long far = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const std::uint8_t ch[4] = {ours[i].r, ours[i].g, ours[i].b, ours[i].a};
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            const int d = std::abs(ch[c] - theirs[i * 4 + c]);
            sum += d;
            worst = std::max(worst, d);
        }
        if (worst > 8) ++far;
    }
    const double pixels = static_cast<double>(ours.size());
    return {sum / (4.0 * pixels), static_cast<double>(far) / pixels};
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

// Draws the gathered frame once with each renderer, from transparent black, and compares SDL's
// pictures with ours. Writes the pictures into picturesDir when it is not empty.
std::string ComparePictures(const std::string& picturesDir) {
    Showcase& s = TheShowcase();
    Screen::Framebuffer().ColorBuffer().Fill(Color32{});
    Camera::RenderAll();
    const auto ours = OurFrame().Pixels();
    Difference differences[2];
    SdlShowcaseRenderer* peers[2] = {s.sdl.get(), s.sdlUntextured.get()};
    const char* names[2] = {"showcase-sdl.png", "showcase-sdl-untextured.png"};
    for (int i = 0; i < 2; ++i) {
        peers[i]->ClearSurface();
        peers[i]->Draw();
        const std::vector<std::uint8_t> theirs = SdlPixelsBottomUp(*peers[i]);
        differences[i] = Compare(ours, theirs);
        if (!picturesDir.empty()) Save(picturesDir, names[i], theirs);
    }
    if (!picturesDir.empty()) {
        Save(picturesDir, "showcase-ours.png",
             std::span(reinterpret_cast<const std::uint8_t*>(ours.data()),
                       ours.size() * sizeof(Color32)));
    }
    char line[320];
    std::snprintf(
        line, sizeof line,
        "showcase check mean_abs_diff=%.3f share_over_8=%.4f untextured_mean_abs_diff=%.3f "
        "untextured_share_over_8=%.4f items=%d triangles=%d textures=%d approximated=%d "
        "skipped_cameras=%d",
        differences[0].meanAbs, differences[0].shareOver8, differences[1].meanAbs,
        differences[1].shareOver8, s.sdl->items(), s.sdl->triangles(), s.sdl->textures(),
        s.sdl->approximated(), s.skippedCameras);
    return line;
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
    const std::string check = ComparePictures(picturesDir);
    benchmark::RegisterBenchmark("ours/frame", OursFrame);
    benchmark::RegisterBenchmark("ours/render", OursRender);
    benchmark::RegisterBenchmark("sdl/render", Sdl, WhiteImages::Textured);
    benchmark::RegisterBenchmark("sdl/render_untextured", Sdl, WhiteImages::Untextured);
    Summary summary;
    summary.SetOutputStream(&std::cerr);
    summary.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&summary);

    const double sdl = summary.medianMs["sdl/render"];
    for (const char* name : {"render", "frame"}) {
        const double ours = summary.medianMs[std::string("ours/") + name];
        if (ours <= 0 || sdl <= 0) continue;
        std::printf("showcase %s ours_ms=%.3f sdl_ms=%.3f ratio=%.2f\n", name, ours, sdl,
                    ours / sdl);
    }
    // Our rendering against SDL drawing the plain images as untextured geometry.
    const double oursRender = summary.medianMs["ours/render"];
    const double untextured = summary.medianMs["sdl/render_untextured"];
    if (oursRender > 0 && untextured > 0) {
        std::printf("showcase render_untextured ours_ms=%.3f sdl_ms=%.3f ratio=%.2f\n", oursRender,
                    untextured, oursRender / untextured);
    }
    std::printf("%s\n", check.c_str());
    for (const std::string& line : TheShowcase().backend->LogLines()) {
        if (line.find("rror") != std::string::npos) std::fprintf(stderr, "log: %s\n", line.c_str());
    }
    ShutDown();
    return 0;
}
