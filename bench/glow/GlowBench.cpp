// Glow canvas speed against OpenCV's cv::GaussianBlur (single-threaded), side by side in the
// same run, on a 1080x1920 portrait canvas:
//   halo_sigma3, halo_sigma12  our box-cascade halo pass (BoxBlur) at full resolution on one
//                              8-bit channel against GaussianBlur of the same buffer, same sigma
//   reglow                     a whole re-glow of the painting (GlowCanvas::Relight of an open
//                              stroke over the full canvas: halo at reduced resolution, upsample,
//                              composite) against GaussianBlur of the full RGBA canvas at sigma 12
//   segment                    one 40-pixel stroke segment at width 24 under the finger against
//                              GaussianBlur of the RGBA rectangle that segment redraws, at the
//                              stroke's halo sigma; its line also gives the share of a 60 Hz frame
//
// Run it (after configuring with -DCOLORWOOD_BENCH=ON):
//   ninja -C build/release bench_glow && build/release/bench/glow/bench_glow
// Google Benchmark's table goes to stderr; stdout gets one line per case:
//   glow CASE ours_ms=X opencv_ms=Y ratio=X/Y
// with medians over the repetitions. Before timing, the halo passes are compared with OpenCV's
// Gaussian on the same stroke mask, and the program stops when they differ by more than the
// bound stated next to each (8-bit levels).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "glow/canvas/BoxBlur.h"
#include "glow/canvas/GlowCanvas.h"
#include "glow/canvas/HaloField.h"
#include "glow/canvas/StrokeRaster.h"

namespace {

using colorwood::glow::BoxBlur;
using colorwood::glow::BoxCascade;
using colorwood::glow::GlowCanvas;
using colorwood::glow::HaloField;

constexpr int kW = 1080;
constexpr int kH = 1920;
constexpr double kFrameMs = 1000.0 / 60.0;

// The largest difference allowed between our halo and OpenCV's Gaussian, in 8-bit levels:
// the box cascade at full resolution, and the halo at reduced resolution with its upsampling.
constexpr int kFullResolutionBound = 6;
constexpr int kReducedResolutionBound = 8;

// A stroke mask like a child's scribble: wavy strokes of width 24 across the canvas.
std::vector<std::uint8_t> ScribbleMask() {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(kW) * kH, 0);
    for (int line = 0; line < 6; ++line) {
        const float y = 200.0f + 300.0f * static_cast<float>(line);
        TelvaDrawing::Vector2 last{60.0f, y};
        for (int i = 1; i <= 60; ++i) {
            const TelvaDrawing::Vector2 next{60.0f + 16.0f * static_cast<float>(i),
                                             y + 90.0f * std::sin(0.25f * static_cast<float>(i))};
            colorwood::glow::StrokeRaster::AddCapsule(mask, kW, kH, last, next, 12.0f);
            last = next;
        }
    }
    return mask;
}

cv::Mat OpenCvGaussian(const cv::Mat& source, double sigma) {
    cv::Mat out;
    cv::GaussianBlur(source, out, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
    return out;
}

int WorstDifference(const std::vector<std::uint8_t>& ours, const cv::Mat& theirs) {
    int worst = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        worst = std::max(worst, std::abs(int{ours[i]} - int{theirs.data[i]}));
    }
    return worst;
}

void CheckAgreement(const char* what, int worst, int bound) {
    std::fprintf(stderr, "%s: largest difference from OpenCV's Gaussian %d levels (bound %d)\n",
                 what, worst, bound);
    if (worst > bound) {
        std::fprintf(stderr, "%s: our halo and OpenCV's Gaussian disagree beyond the bound\n", what);
        std::exit(1);
    }
}

// Keeps the median of every case.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_ms[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                    1000.0;
            }
        }
    }
    double Ms(const std::string& name) const {
        const auto it = m_ms.find(name);
        return it == m_ms.end() ? -1.0 : it->second;
    }

private:
    std::map<std::string, double> m_ms;
};

// A canvas with an open glow stroke over the scribble, ready to be re-glowed.
GlowCanvas& OpenStroke(GlowCanvas& canvas) {
    canvas.Open(kW, kH, {}, {}, {});
    canvas.SetColor({40, 200, 255, 255});
    canvas.SetLineWidth(24.0f);
    canvas.TouchDown({60.0f, 200.0f});
    for (int line = 0; line < 6; ++line) {
        const float y = 200.0f + 300.0f * static_cast<float>(line);
        for (int i = 0; i <= 60; ++i) {
            canvas.TouchDragg({60.0f + 16.0f * static_cast<float>(i),
                               y + 90.0f * std::sin(0.25f * static_cast<float>(i))});
        }
    }
    return canvas;
}

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    std::vector<std::string> defaults = {"--benchmark_repetitions=7",
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.05"};
    std::vector<char*> args(argv, argv + argc);
    for (std::string& flag : defaults) {
        bool given = false;
        for (int i = 1; i < argc; ++i) {
            given = given || std::string(argv[i]).rfind(flag.substr(0, flag.find('=')), 0) == 0;
        }
        if (!given) args.push_back(flag.data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    const std::vector<std::uint8_t> mask = ScribbleMask();
    const cv::Mat maskMat(kH, kW, CV_8UC1, const_cast<std::uint8_t*>(mask.data()));

    // Agreement first: the full-resolution pass at both sigmas, then the canvas's own halo.
    for (float sigma : {3.0f, 12.0f}) {
        std::vector<std::uint8_t> ours = mask;
        BoxBlur blur;
        blur.Blur(ours, kW, kH, BoxCascade::ForSigma(sigma));
        const std::string what = "halo_sigma" + std::to_string(static_cast<int>(sigma));
        CheckAgreement(what.c_str(), WorstDifference(ours, OpenCvGaussian(maskMat, sigma)),
                       kFullResolutionBound);
    }
    {
        const float sigma = 18.0f;  // the canvas's halo for width 24
        HaloField field;
        std::vector<std::uint8_t> ours;
        field.Compute(mask, kW, kH, {0, 0, kW, kH}, HaloField::ForSigma(sigma), ours);
        CheckAgreement("reduced_resolution_halo",
                       WorstDifference(ours, OpenCvGaussian(maskMat, sigma)),
                       kReducedResolutionBound);
    }

    for (float sigma : {3.0f, 12.0f}) {
        const std::string name = "halo_sigma" + std::to_string(static_cast<int>(sigma));
        const BoxCascade cascade = BoxCascade::ForSigma(sigma);
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), [&mask, cascade](benchmark::State& state) {
            BoxBlur blur;
            std::vector<std::uint8_t> buffer(mask.size());
            for (auto _ : state) {
                std::copy(mask.begin(), mask.end(), buffer.begin());
                blur.Blur(buffer, kW, kH, cascade);
                benchmark::DoNotOptimize(buffer.data());
                benchmark::ClobberMemory();
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("opencv/" + name).c_str(), [&maskMat, sigma](benchmark::State& state) {
            cv::Mat out;
            for (auto _ : state) {
                cv::GaussianBlur(maskMat, out, cv::Size(0, 0), sigma, sigma, cv::BORDER_CONSTANT);
                benchmark::DoNotOptimize(out.data);
                benchmark::ClobberMemory();
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    GlowCanvas canvas;
    OpenStroke(canvas);
    const cv::Mat rgba(kH, kW, CV_8UC4, const_cast<GlowCanvas::Pixel*>(canvas.Pixels().data()));
    benchmark::RegisterBenchmark("ours/reglow", [&canvas](benchmark::State& state) {
        for (auto _ : state) {
            canvas.Relight({0, 0, kW, kH});
            benchmark::DoNotOptimize(canvas.Pixels().data());
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("opencv/reglow", [&rgba](benchmark::State& state) {
        cv::Mat out;
        for (auto _ : state) {
            cv::GaussianBlur(rgba, out, cv::Size(0, 0), 12.0, 12.0, cv::BORDER_CONSTANT);
            benchmark::DoNotOptimize(out.data);
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    // One segment: the finger moves 40 pixels, back and forth over the same place.
    GlowCanvas fingerCanvas;
    fingerCanvas.Open(kW, kH, {}, {}, {});
    fingerCanvas.SetLineWidth(24.0f);
    fingerCanvas.TouchDown({500.0f, 900.0f});
    const int reach = HaloField::Reach(HaloField::ForSigma(18.0f)) + 13;
    const cv::Rect segmentRect(500 - reach, 900 - reach, 40 + 2 * reach, 2 * reach);
    benchmark::RegisterBenchmark("ours/segment", [&fingerCanvas](benchmark::State& state) {
        bool forth = true;
        for (auto _ : state) {
            fingerCanvas.TouchDragg({forth ? 540.0f : 500.0f, 900.0f});
            forth = !forth;
            benchmark::DoNotOptimize(fingerCanvas.Pixels().data());
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("opencv/segment", [&rgba, segmentRect](benchmark::State& state) {
        const cv::Mat block = rgba(segmentRect).clone();
        cv::Mat out;
        for (auto _ : state) {
            cv::GaussianBlur(block, out, cv::Size(0, 0), 18.0, 18.0, cv::BORDER_CONSTANT);
            benchmark::DoNotOptimize(out.data);
            benchmark::ClobberMemory();
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const char* name : {"halo_sigma3", "halo_sigma12", "reglow", "segment"}) {
        const double ours = reporter.Ms(std::string("ours/") + name);
        const double theirs = reporter.Ms(std::string("opencv/") + name);
        if (ours < 0.0 || theirs < 0.0) continue;
        std::printf("glow %s ours_ms=%.3f opencv_ms=%.3f ratio=%.3f", name, ours, theirs,
                    ours / theirs);
        if (std::string(name) == "segment") {
            std::printf(" frame_share=%.2f%%", 100.0 * ours / kFrameMs);
        }
        std::printf("\n");
    }
    return 0;
}
