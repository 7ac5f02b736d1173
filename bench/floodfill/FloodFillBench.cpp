// Region fill speed: TelvaDrawing::FloodFill::FillMask against OpenCV's cv::floodFill, side by
// side in the same run, on three generated pages:
//   large_region   2048x2048, one region covering most of the page
//   small_regions  2048x2048, a grid of many small cells, the touch in one of them
//   line_art       1000x1400, anti-aliased strokes and shapes, the touch in the background
//
// Run it (after configuring with -DCOLORWOOD_BENCH=ON):
//   ninja -C build/release bench_floodfill && build/release/bench/floodfill/bench_floodfill
// Google Benchmark's own table goes to stderr; stdout gets exactly one line per page:
//   floodfill IMAGE ours_ms=X opencv_ms=Y ratio=X/Y mpix_per_s=Z
// where X and Y are medians over the repetitions and Z is the page's pixels (the size of the
// mask each call delivers) per second of our fill. Each page has a second line, IMAGE_read, in
// which both sides also read their whole mask once after the fill, as a caller that uploads or
// scans the mask does. Our mostly clear masks are zero pages that nobody has written; reading
// them takes the page faults the fill itself skipped, and that line shows what they cost. Google
// Benchmark flags are passed through; by default each case runs 9 interleaved repetitions, which
// takes a few seconds. A bare W·H mask allocation is timed as well and shown on stderr: it is the
// floor for any fill that returns a fresh RGBA mask and clears it by writing.
//
// Both sides do the same work per call: decide passability the same way, fill the region
// 4-connected from the same seed, and hand back a fresh mask the caller owns. Ours keeps its
// per-page wall map from its constructor (built once, outside the timing), so OpenCV gets
// the equivalent: a precomputed 0/1 passability image, filled with loDiff = upDiff = 0 into a
// new zeroed mask with FLOODFILL_MASK_ONLY. Before timing, the two masks are compared pixel
// for pixel and the program stops if they differ.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "drawing_lib/FloodFill.h"

namespace {

using TelvaDrawing::Color32;
using TelvaDrawing::FloodFill;

constexpr float kTollerance = 100.0f;
constexpr int kOpenCvFlags = 4 | cv::FLOODFILL_MASK_ONLY | cv::FLOODFILL_FIXED_RANGE | (255 << 8);

struct BenchPage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
    cv::Point seed;
};

BenchPage FromCanvas(std::string name, const cv::Mat& canvas, cv::Point seed) {
    BenchPage page{std::move(name), canvas.cols, canvas.rows, {}, seed};
    page.pixels.resize(static_cast<std::size_t>(canvas.cols) * canvas.rows);
    std::memcpy(page.pixels.data(), canvas.data, page.pixels.size() * sizeof(Color32));
    return page;
}

const cv::Scalar kInk(0, 0, 0, 255);

BenchPage LargeRegionPage() {
    cv::Mat canvas(2048, 2048, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    cv::rectangle(canvas, {40, 40}, {2007, 2007}, kInk, 3);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> at(200, 1850);
    std::uniform_int_distribution<int> radius(15, 120);
    for (int i = 0; i < 40; ++i) {
        cv::circle(canvas, {at(rng), at(rng)}, radius(rng), kInk, 3, cv::LINE_AA);
    }
    return FromCanvas("large_region", canvas, {60, 60});
}

BenchPage SmallRegionsPage() {
    cv::Mat canvas(2048, 2048, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> cell(8, 20);
    for (int x = 0; x < 2048; x += cell(rng)) {
        cv::line(canvas, {x, 0}, {x, 2047}, kInk, 2);
    }
    for (int y = 0; y < 2048; y += cell(rng)) {
        cv::line(canvas, {0, y}, {2047, y}, kInk, 2);
    }
    // Find a cell near the centre: move right from the centre to the first paper pixel.
    cv::Point seed(1024, 1024);
    while (canvas.at<cv::Vec4b>(seed)[0] < 128) {
        ++seed.x;
    }
    return FromCanvas("small_regions", canvas, seed);
}

BenchPage LineArtPage() {
    cv::Mat canvas(1400, 1000, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> x(60, 940);
    std::uniform_int_distribution<int> y(60, 1340);
    std::uniform_int_distribution<int> size(30, 220);
    std::uniform_int_distribution<int> angle(0, 179);
    for (int i = 0; i < 25; ++i) {
        cv::ellipse(canvas, {x(rng), y(rng)}, {size(rng), size(rng)}, angle(rng), 0, 360, kInk, 4,
                    cv::LINE_AA);
    }
    for (int i = 0; i < 12; ++i) {
        std::vector<cv::Point> stroke;
        for (int k = 0; k < 6; ++k) {
            stroke.push_back({x(rng), y(rng)});
        }
        cv::polylines(canvas, stroke, false, kInk, 3, cv::LINE_AA);
    }
    // A border, as pages have, and a touch in the background near a corner.
    cv::rectangle(canvas, {10, 10}, {989, 1389}, kInk, 5, cv::LINE_AA);
    return FromCanvas("line_art", canvas, {30, 30});
}

// OpenCV's input: 1 where the page can be filled, 0 on walls, by the same rule as ours.
cv::Mat Passability(const BenchPage& page) {
    cv::Mat passable(page.height, page.width, CV_8UC1);
    for (std::size_t i = 0; i < page.pixels.size(); ++i) {
        const Color32 c = page.pixels[i];
        const bool wall = c.r < kTollerance && c.g < kTollerance && c.b < kTollerance;
        passable.data[i] = wall ? 0 : 1;
    }
    return passable;
}

cv::Mat OpenCvMask(const cv::Mat& passable, cv::Point seed) {
    cv::Mat mask(passable.rows + 2, passable.cols + 2, CV_8UC1, cv::Scalar(0));
    cv::floodFill(passable, mask, seed, cv::Scalar(), nullptr, cv::Scalar(0), cv::Scalar(0),
                  kOpenCvFlags);
    return mask;
}

// Both fills must give the same region before their times mean anything.
std::size_t CheckSameRegion(const BenchPage& page, FloodFill& fill, const cv::Mat& passable) {
    const TelvaDrawing::MaskPixels ours =
        fill.FillMask({static_cast<float>(page.seed.x), static_cast<float>(page.seed.y)});
    const cv::Mat theirs = OpenCvMask(passable, page.seed);
    std::size_t regionPixels = 0;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            const bool inOurs = ours[x + static_cast<std::size_t>(y) * page.width].a != 0;
            const bool inTheirs = theirs.at<std::uint8_t>(y + 1, x + 1) != 0;
            if (inOurs != inTheirs) {
                std::fprintf(stderr, "floodfill %s: the masks differ at pixel (%d, %d)\n",
                             page.name.c_str(), x, y);
                std::exit(1);
            }
            regionPixels += inOurs ? 1 : 0;
        }
    }
    return regionPixels;
}

// Reads every pixel of a mask once and returns something that depends on all of them.
std::uint32_t ReadAll(const Color32* pixels, std::size_t count) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += pixels[i].r + pixels[i].a;
    }
    return sum;
}

std::uint32_t ReadAll(const cv::Mat& mask) {
    std::uint32_t sum = 0;
    const std::size_t count = mask.total();
    for (std::size_t i = 0; i < count; ++i) {
        sum += mask.data[i];
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults for a quick, steady run; any of them can be overridden on the command line.
    std::vector<std::string> defaults = {"--benchmark_repetitions=9",
                                         "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.05"};
    std::vector<char*> args(argv, argv + argc);
    for (std::string& flag : defaults) {
        if (!bench::HasFlag(argc, argv, flag.substr(0, flag.find('=')))) {
            args.push_back(flag.data());
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    std::vector<BenchPage> pages;
    pages.push_back(LargeRegionPage());
    pages.push_back(SmallRegionsPage());
    pages.push_back(LineArtPage());

    std::vector<FloodFill> fills;
    std::vector<cv::Mat> passables;
    fills.reserve(pages.size());
    for (const BenchPage& page : pages) {
        fills.emplace_back(page.pixels, TelvaDrawing::Vector2Int{page.width, page.height},
                           kTollerance, TelvaDrawing::Color{1, 1, 1, 1});
        passables.push_back(Passability(page));
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::size_t region = CheckSameRegion(pages[i], fills[i], passables[i]);
        std::fprintf(
            stderr, "%s: %dx%d, region of %zu pixels (%.1f%% of the page)\n", pages[i].name.c_str(),
            pages[i].width, pages[i].height, region,
            100.0 * static_cast<double>(region) / static_cast<double>(pages[i].pixels.size()));
    }

    for (std::size_t i = 0; i < pages.size(); ++i) {
        const BenchPage* page = &pages[i];
        FloodFill* fill = &fills[i];
        const cv::Mat* passable = &passables[i];
        const TelvaDrawing::Vector2 touch{static_cast<float>(page->seed.x),
                                          static_cast<float>(page->seed.y)};
        for (const bool read : {false, true}) {
            const std::string name = page->name + (read ? "_read" : "");
            benchmark::RegisterBenchmark(
                ("ours/" + name).c_str(),
                [fill, touch, read](benchmark::State& state) {
                    for (auto _ : state) {
                        TelvaDrawing::MaskPixels mask = fill->FillMask(touch);
                        if (read) {
                            benchmark::DoNotOptimize(ReadAll(mask.data(), mask.size()));
                        }
                        benchmark::DoNotOptimize(mask.data());
                        benchmark::ClobberMemory();
                    }
                })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("opencv/" + name).c_str(),
                                         [passable, page, read](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 cv::Mat mask = OpenCvMask(*passable, page->seed);
                                                 if (read) {
                                                     benchmark::DoNotOptimize(ReadAll(mask));
                                                 }
                                                 benchmark::DoNotOptimize(mask.data);
                                                 benchmark::ClobberMemory();
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }

    // The floor for any fill that hands back a fresh W·H RGBA mask: allocating and clearing
    // it. Reported on stderr only, next to the table, to read the small-region figures by.
    for (const BenchPage& page : pages) {
        const std::size_t count = page.pixels.size();
        benchmark::RegisterBenchmark(("bare_mask/" + page.name).c_str(),
                                     [count](benchmark::State& state) {
                                         for (auto _ : state) {
                                             std::vector<Color32> mask(count, Color32{});
                                             benchmark::DoNotOptimize(mask.data());
                                             benchmark::ClobberMemory();
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    bench::MedianReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const BenchPage& page : pages) {
        const double bare = reporter.MedianMs("bare_mask/" + page.name);
        if (bare > 0.0) {
            std::fprintf(stderr, "%s: a bare %dx%d RGBA mask alone takes %.3f ms\n",
                         page.name.c_str(), page.width, page.height, bare);
        }
    }
    for (const bool read : {false, true}) {
        for (const BenchPage& page : pages) {
            const std::string name = page.name + (read ? "_read" : "");
            const double ours = reporter.MedianMs("ours/" + name);
            const double theirs = reporter.MedianMs("opencv/" + name);
            if (ours <= 0.0 || theirs <= 0.0) {
                continue;  // filtered out on the command line
            }
            const double mpix = static_cast<double>(page.pixels.size()) / 1e6;
            std::printf("floodfill %s ours_ms=%.3f opencv_ms=%.3f ratio=%.3f mpix_per_s=%.1f\n",
                        name.c_str(), ours, theirs, ours / theirs, mpix / (ours / 1000.0));
        }
    }
    return 0;
}
