// Software rasterizer speed on full frames (1080x1920, the default screen), each case against a
// peer doing the same work in the same run.
//
// Against SDL2's own software renderer drawing the same textured quads from the same pictures
// (UiFrameBench.cpp): a full-screen background, 50 images, 500 glyphs, the whole UI frame, and
// the 50 images turned. One line per case:
//   render CASE ours_ms=X sdl_ms=Y ratio=X/Y
//
// Against OpenCV's cv::resize doing the same resampling (both sample at pixel centres and clamp
// at the edges):
//   bilinear  a 540x960 picture stretched over the frame with bilinear filtering
//   nearest   the same with point sampling
// against OpenCV's cv::warpAffine (bilinear, one thread) doing the coloring page's zoomed preview
// (ZoomFrameBench.cpp), with the whole zoomed frame and an idle frame set against the 16.7 ms
// of a frame at 60 Hz:
//   render zoom_preview ours_ms=X opencv_ms=Y ratio=X/Y
//   render zoom_frame|idle_frame ours_ms=X budget_ms=16.7 share=X/16.7
// and against pixman's OVER composite doing the same blend:
//   ui_blend  the UI shader drawing the picture stretched bilinearly at half opacity over an
//             opaque frame; pixman composites the same picture, scaled with its bilinear
//             filter, through a solid half-opaque mask OVER the frame
// One line per case:
//   render CASE ours_ms=X PEER_ms=Y ratio=X/Y mpix_per_s=Z
// with medians over the repetitions and Z the frame's pixels per second of ours.
//
// Before timing, every case draws its picture once on both sides from the same start and
// compares them, one line each:
//   render check CASE mean_abs_diff=.. max_abs_diff=.. share_over_8=.. bound_mean=..
//   bound_max=.. bound_share=.. ok|MISMATCH
// and the program exits 1 without timing when a picture is farther from its peer's than its
// bound (the bounds are in kResampleBound, kBlendBound and UiFrameBench.cpp).
//
// Run it (after configuring with -DCOLORWOOD_BENCH=ON):
//   ninja -C build/release bench_render && build/release/bench/render/bench_render
// Google Benchmark's table goes to stderr, the lines above to stdout.
#include <benchmark/benchmark.h>
#include <pixman.h>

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
#include "bench/render/ZoomFrameBench.h"
#include "bench/support/PictureCheck.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace {

using bench_support::PictureBound;
using bench_support::PictureCheck;
using engine::core::Color32;
using namespace engine::render;

constexpr int kFrameW = 1080;
constexpr int kFrameH = 1920;
constexpr int kSourceW = 540;
constexpr int kSourceH = 960;
// The resamplers weigh the taps with different precision (ours 1/256, OpenCV 1/2048): a channel
// may be a step or two apart, never more (measured: mean 0.07, at most 1).
constexpr PictureBound kResampleBound{0.25, 2, 0.0};
// pixman's bilinear weights have 7 bits and it rounds the mask and the blend apart: the same
// (measured: mean 0.25, at most 1).
constexpr PictureBound kBlendBound{0.5, 2, 0.0};
// The UI shader's tint for the blend: the picture at half opacity.
constexpr engine::core::Color kHalfOpaque{1, 1, 1, 0.5f};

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

// The opaque frame the blend starts from: a smooth gradient.
void FillStartFrame(std::span<Color32> frame) {
    for (int y = 0; y < kFrameH; ++y) {
        for (int x = 0; x < kFrameW; ++x) {
            frame[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * kFrameW] = {
                static_cast<std::uint8_t>(x * 255 / kFrameW),
                static_cast<std::uint8_t>(y * 255 / kFrameH), 90, 255};
        }
    }
}

std::span<const std::uint8_t> Bytes(std::span<const Color32> pixels) {
    return {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4};
}

// Ours: a blit through Hidden/BlitCopy for the resampling cases, through UI/Default tinted
// half-opaque for the blend.
class OurResample {
public:
    OurResample(FilterMode filter, bool blend) : m_frame(kFrameW, kFrameH), m_blend(blend) {
        m_picture = std::make_shared<Texture2D>(*Picture());
        m_picture->filterMode = filter;
        m_material.SetMainTexture(m_picture);
        m_material.SetColor(kHalfOpaque);
        if (blend) FillStartFrame(m_frame.ColorBuffer().Pixels());
    }
    void Draw() {
        if (m_blend) {
            Graphics::Blit(nullptr, m_frame, m_material);
        } else {
            Graphics::Blit(m_picture, m_frame);
        }
    }
    std::span<const Color32> Pixels() const { return m_frame.ColorBuffer().Pixels(); }

private:
    std::shared_ptr<Texture2D> m_picture;
    RenderTexture m_frame;
    Material m_material;  // UI/Default
    bool m_blend;
};

// OpenCV: cv::resize from the picture into the frame.
class OpenCvResample {
public:
    explicit OpenCvResample(int interpolation)
        : m_source(kSourceH, kSourceW, CV_8UC4, Picture()->Pixels().data()),
          m_frame(kFrameH, kFrameW, CV_8UC4),
          m_interpolation(interpolation) {}
    void Draw() { cv::resize(m_source, m_frame, m_frame.size(), 0, 0, m_interpolation); }
    std::span<const std::uint8_t> Bytes() const {
        return {m_frame.data, static_cast<std::size_t>(kFrameW) * kFrameH * 4};
    }

private:
    cv::Mat m_source;
    cv::Mat m_frame;
    int m_interpolation;
};

// pixman: the picture (opaque, so its premultiplied pixels are its pixels) scaled onto the
// frame with bilinear filtering and edge padding, IN a solid half-opaque mask, OVER the frame.
class PixmanBlend {
public:
    PixmanBlend() : m_frame(static_cast<std::size_t>(kFrameW) * kFrameH) {
        FillStartFrame(m_frame);
        auto* source = reinterpret_cast<std::uint32_t*>(Picture()->Pixels().data());
        m_source = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSourceW, kSourceH, source,
                                            kSourceW * 4);
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(kSourceW) / kFrameW),
                                    pixman_double_to_fixed(double(kSourceH) / kFrameH));
        pixman_image_set_transform(m_source, &scale);
        pixman_image_set_filter(m_source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(m_source, PIXMAN_REPEAT_PAD);
        const pixman_color_t half{0, 0, 0, 0x8000};
        m_mask = pixman_image_create_solid_fill(&half);
        m_target = pixman_image_create_bits(PIXMAN_a8b8g8r8, kFrameW, kFrameH,
                                            reinterpret_cast<std::uint32_t*>(m_frame.data()),
                                            kFrameW * 4);
    }
    ~PixmanBlend() {
        pixman_image_unref(m_source);
        pixman_image_unref(m_mask);
        pixman_image_unref(m_target);
    }
    PixmanBlend(const PixmanBlend&) = delete;
    PixmanBlend& operator=(const PixmanBlend&) = delete;
    void Draw() {
        pixman_image_composite32(PIXMAN_OP_OVER, m_source, m_mask, m_target, 0, 0, 0, 0, 0, 0,
                                 kFrameW, kFrameH);
    }
    std::span<const Color32> Pixels() const { return m_frame; }

private:
    std::vector<Color32> m_frame;
    pixman_image_t* m_source = nullptr;
    pixman_image_t* m_mask = nullptr;
    pixman_image_t* m_target = nullptr;
};

template <class Renderer, class... Args>
void Time(benchmark::State& state, Args... args) {
    Renderer renderer(args...);
    for (auto _ : state) {
        renderer.Draw();
        benchmark::ClobberMemory();
    }
}

std::vector<PictureCheck> CheckResampling() {
    std::vector<PictureCheck> checks;
    const struct {
        const char* name;
        FilterMode filter;
        int interpolation;
    } cases[] = {{"bilinear", FilterMode::Bilinear, cv::INTER_LINEAR},
                 {"nearest", FilterMode::Point, cv::INTER_NEAREST}};
    for (const auto& c : cases) {
        OurResample ours(c.filter, false);
        OpenCvResample peer(c.interpolation);
        ours.Draw();
        peer.Draw();
        checks.push_back({c.name, bench_support::Compare(Bytes(ours.Pixels()), peer.Bytes()),
                          kResampleBound});
    }
    OurResample ours(FilterMode::Bilinear, true);
    PixmanBlend peer;
    ours.Draw();
    peer.Draw();
    checks.push_back(
        {"ui_blend", bench_support::Compare(Bytes(ours.Pixels()), Bytes(peer.Pixels())),
         kBlendBound});
    return checks;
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

    std::vector<PictureCheck> checks = bench_render::CheckUiFrames();
    for (PictureCheck& check : CheckResampling()) checks.push_back(std::move(check));
    checks.push_back(bench_render::CheckZoomPreview());
    bool same = true;
    for (const PictureCheck& check : checks) {
        std::printf("%s\n", check.Line("render").c_str());
        same = same && check.Holds();
    }
    if (!same) {
        std::fprintf(stderr, "bench_render: our pictures are not the peers' pictures; not timing\n");
        return 1;
    }
    std::fflush(stdout);

    bench_render::RegisterUiFrameBenchmarks();
    bench_render::RegisterZoomFrameBenchmarks();
    benchmark::RegisterBenchmark("ours/bilinear", Time<OurResample, FilterMode, bool>,
                                 FilterMode::Bilinear, false);
    benchmark::RegisterBenchmark("opencv/bilinear", Time<OpenCvResample, int>, cv::INTER_LINEAR);
    benchmark::RegisterBenchmark("ours/nearest", Time<OurResample, FilterMode, bool>,
                                 FilterMode::Point, false);
    benchmark::RegisterBenchmark("opencv/nearest", Time<OpenCvResample, int>, cv::INTER_NEAREST);
    benchmark::RegisterBenchmark("ours/ui_blend", Time<OurResample, FilterMode, bool>,
                                 FilterMode::Bilinear, true);
    benchmark::RegisterBenchmark("pixman/ui_blend", Time<PixmanBlend>);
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
    const struct {
        const char* name;
        const char* peer;
    } cases[] = {{"bilinear", "opencv"}, {"nearest", "opencv"}, {"ui_blend", "pixman"}};
    for (const auto& c : cases) {
        const double ours = summary.medianMs["ours/" + std::string(c.name)];
        const double peer = summary.medianMs[std::string(c.peer) + "/" + c.name];
        if (ours <= 0 || peer <= 0) continue;
        std::printf("render %s ours_ms=%.3f %s_ms=%.3f ratio=%.2f mpix_per_s=%.1f\n", c.name, ours,
                    c.peer, peer, ours / peer, kFrameW * kFrameH / (ours / 1000.0) / 1e6);
    }
    bench_render::PrintZoomSummary(summary.medianMs);
    return 0;
}
