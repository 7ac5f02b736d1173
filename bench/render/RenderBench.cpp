// Software rasterizer speed on full frames (1080x1920, the default screen).
//
// Against SDL2's own software renderer drawing the same textured quads from the same pictures
// (UiFrameBench.cpp): a full-screen background, 50 images, 500 glyphs, the whole UI frame, and
// the 50 images turned.
// One line per case on stdout:
//   render CASE ours_ms=X sdl_ms=Y ratio=X/Y
// then a check line saying how far the two frames are apart.
//
// Against OpenCV's cv::resize doing the same resampling, side by side in the same run:
//   bilinear  a 540x960 picture stretched over the frame with bilinear filtering
//   nearest   the same with point sampling
//   ui_blend  the UI shader drawing a half-transparent tinted picture over the frame (no peer
//             does this blend exactly; it is compared with the bilinear resize to show what the
//             shader and blending add)
//
// Run it (after configuring with -DCOLORWOOD_BENCH=ON):
//   ninja -C build/release bench_render && build/release/bench/render/bench_render
// Google Benchmark's table goes to stderr; stdout gets one line per case:
//   render CASE ours_ms=X opencv_ms=Y ratio=X/Y mpix_per_s=Z
// with medians over the repetitions and Z the frame's pixels per second of ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/render/UiFrameBench.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

using engine::core::Color32;
using namespace engine::render;

constexpr int kFrameW = 1080;
constexpr int kFrameH = 1920;
constexpr int kSourceW = 540;
constexpr int kSourceH = 960;

std::shared_ptr<Texture2D> Picture() {
    static const std::shared_ptr<Texture2D> picture = [] {
        auto texture = std::make_shared<Texture2D>(kSourceW, kSourceH);
        std::mt19937 random(3);
        for (Color32& p : texture->Pixels()) {
            p = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                 static_cast<std::uint8_t>(random()), 255};
        }
        return texture;
    }();
    return picture;
}

void Ours(benchmark::State& state, FilterMode filter, bool ui) {
    auto picture = Picture();
    picture->filterMode = filter;
    RenderTexture frame(kFrameW, kFrameH);
    Material material;  // UI/Default
    material.SetMainTexture(picture);
    material.SetColor({1, 0.8f, 0.6f, 0.5f});
    for (auto _ : state) {
        if (ui) {
            Graphics::Blit(nullptr, frame, material);
        } else {
            Graphics::Blit(picture, frame);
        }
        benchmark::DoNotOptimize(frame.ColorBuffer().Pixels().data());
    }
}

void Peer(benchmark::State& state, int interpolation) {
    cv::Mat source(kSourceH, kSourceW, CV_8UC4, Picture()->Pixels().data());
    cv::Mat frame(kFrameH, kFrameW, CV_8UC4);
    for (auto _ : state) {
        cv::resize(source, frame, frame.size(), 0, 0, interpolation);
        benchmark::DoNotOptimize(frame.data);
    }
}

// Collects medians by benchmark name for the summary lines.
class Summary : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medianMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                medianMs[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * 1000.0 /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);  // ours is single-threaded
    bench_render::RegisterUiFrameBenchmarks();
    benchmark::RegisterBenchmark("ours/bilinear", Ours, FilterMode::Bilinear, false);
    benchmark::RegisterBenchmark("opencv/bilinear", Peer, cv::INTER_LINEAR);
    benchmark::RegisterBenchmark("ours/nearest", Ours, FilterMode::Point, false);
    benchmark::RegisterBenchmark("opencv/nearest", Peer, cv::INTER_NEAREST);
    benchmark::RegisterBenchmark("ours/ui_blend", Ours, FilterMode::Bilinear, true);
    benchmark::RegisterBenchmark("opencv/ui_blend", Peer, cv::INTER_LINEAR);
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=7";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string unit = "--benchmark_time_unit=ms";
    if (argc == 1) {
        args.push_back(reps.data());
        args.push_back(interleave.data());
        args.push_back(unit.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Summary summary;
    summary.SetOutputStream(&std::cerr);
    summary.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&summary);
    int uiCount = 0;
    const char* const* uiCases = bench_render::UiCases(uiCount);
    for (int i = 0; i < uiCount; ++i) {
        const std::string name = uiCases[i];
        const double ours = summary.medianMs["ours/" + name];
        const double sdl = summary.medianMs["sdl/" + name];
        if (ours <= 0 || sdl <= 0) continue;
        std::printf("render %s ours_ms=%.3f sdl_ms=%.3f ratio=%.2f\n", name.c_str(), ours, sdl,
                    ours / sdl);
    }
    if (summary.medianMs.count("ours/ui_frame") != 0) {
        std::printf("%s\n", bench_render::CompareUiFrames().c_str());
    }
    for (const char* name : {"bilinear", "nearest", "ui_blend"}) {
        const double ours = summary.medianMs["ours/" + std::string(name)];
        const double peer = summary.medianMs["opencv/" + std::string(name)];
        if (ours <= 0 || peer <= 0) continue;
        std::printf("render %s ours_ms=%.3f opencv_ms=%.3f ratio=%.2f mpix_per_s=%.1f\n", name,
                    ours, peer, ours / peer, kFrameW * kFrameH / (ours / 1000.0) / 1e6);
    }
    return 0;
}
