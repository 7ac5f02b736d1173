// The coloring book's costs, each next to a peer doing the same work on the same buffers in
// the same run:
//   tap_fill_1000x1400, tap_fill_2048x1536   a tap on a new region, from the touch to the new
//       picture: the region mask, its upload into _FinalTex and the redraw through the paint
//       material (PaintCanvas::ChooseMask + Fill); the peer is OpenCV's floodFill with a mask
//       and a masked copyTo of the color. Taps alternate between two regions, so every tap
//       computes a new mask. Allocations per tap are counted and printed.
//   stamp_25, stamp_40, stamp_70   one round brush stamp of that side through the paint
//       material on a page with lines (the line art stays on top), at a stroke's positions
//       between pixels (pixman's are whole pixels, its mask the same for all); the peer is pixman doing
//       the same: the color times the line art under the stamp (SRC of the color through the
//       line art as a component-alpha mask), then OVER the picture through an a8 mask of the
//       same circle (its coverage worked out once, outside the timing). The ratio to pixman's
//       plain OVER of the color through the mask (no line art: less work) is printed too, as
//       are allocations per stamp.
//   snapshot_undo_2048x1536   one snapshot and one undo of the picture; the peer is two memcpy.
//   leave_1040x1280, leave_2048x1536   storing a page (both PNG files, atomically); the peer
//       is libpng at the same zlib level for the picture and its half-size thumbnail (the same
//       downscale), each written to a temporary, synced and renamed. The time is what the main
//       thread spends when the page is left.
// Before timing, each pair is checked to give the same pixels (within the bound named in
// its check), and the program stops when they do not. stdout gets one line per case:
//   coloring CASE ours_ms=X peer_ms=Y ratio=X/Y [extra]
// and one line with the peak memory of an open 2048x1536 page.
//
//   ninja -C build/release bench_coloring && build/release/bench/coloring/bench_coloring
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <pixman.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <new>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "coloring_book/PaintCanvas.h"
#include "coloring_book/PaintShader.h"
#include "coloring_book/TextureScales.h"
#include "coloring_book/TextureStore.h"
#include "coloring_book/UndoHistory.h"
#include "platform/io/Paths.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

// Counts every allocation of the program, to report allocations per tap.
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using colorwood::PaintCanvas;
using colorwood::PaintShader;
using engine::core::Color;
using engine::core::Color32;
using engine::render::Texture2D;

constexpr float kTollerance = 100.0f;
constexpr Color32 kColors[2] = {{230, 57, 53, 255}, {30, 136, 229, 255}};

[[noreturn]] void Disagree(const std::string& what) {
    std::fprintf(stderr, "coloring %s: ours and the peer disagree\n", what.c_str());
    std::exit(1);
}

// A page of hard-edged black lines on white (so a flat copy and our multiplied paint agree):
// a frame, a split into two big regions A (left) and B (right), and shapes inside them.
struct Page {
    int w = 0, h = 0;
    cv::Mat bgra;  // rows top first, as OpenCV draws
    Texture2D texture{1, 1};
    cv::Point seedA, seedB;  // OpenCV coordinates (row 0 at the top)
};

Page MakePage(int w, int h) {
    Page page;
    page.w = w;
    page.h = h;
    page.bgra = cv::Mat(h, w, CV_8UC4, cv::Scalar(255, 255, 255, 255));
    const cv::Scalar ink(0, 0, 0, 255);
    cv::rectangle(page.bgra, {40, 40}, {w - 41, h - 41}, ink, 6, cv::LINE_8);
    cv::line(page.bgra, {w / 2, 40}, {w / 2, h - 41}, ink, 6, cv::LINE_8);
    cv::RNG rng(5);
    for (int i = 0; i < 30; ++i) {
        const int x = rng.uniform(120, w - 120);
        if (std::abs(x - w / 2) < 110) continue;
        cv::circle(page.bgra, {x, rng.uniform(120, h - 120)}, rng.uniform(20, 90), ink, 5, cv::LINE_8);
    }
    page.seedA = {50, h / 2};
    page.seedB = {w - 51, h / 2};
    page.texture = Texture2D(w, h);
    auto pixels = page.texture.Pixels();
    for (int y = 0; y < h; ++y) {
        const cv::Vec4b* row = page.bgra.ptr<cv::Vec4b>(h - 1 - y);
        for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(x + y * w)] = {row[x][2], row[x][1], row[x][0], 255};
    }
    return page;
}

// The OpenCV side of a tap: its own picture and the passability image.
struct OpenCvCanvas {
    cv::Mat picture;   // BGRA, top row first
    cv::Mat passable;  // 1 where a fill may go
    void Open(const Page& page) {
        picture = page.bgra.clone();
        passable = cv::Mat(page.h, page.w, CV_8UC1);
        for (int y = 0; y < page.h; ++y)
            for (int x = 0; x < page.w; ++x) {
                const cv::Vec4b c = page.bgra.at<cv::Vec4b>(y, x);
                passable.at<std::uint8_t>(y, x) = (c[0] < kTollerance && c[1] < kTollerance && c[2] < kTollerance) ? 0 : 1;
            }
    }
    void Tap(cv::Point seed, Color32 color) {
        cv::Mat mask(passable.rows + 2, passable.cols + 2, CV_8UC1, cv::Scalar(0));
        cv::floodFill(passable, mask, seed, cv::Scalar(), nullptr, cv::Scalar(0), cv::Scalar(0),
                      4 | cv::FLOODFILL_MASK_ONLY | cv::FLOODFILL_FIXED_RANGE | (255 << 8));
        const cv::Mat paint(picture.rows, picture.cols, CV_8UC4, cv::Scalar(color.b, color.g, color.r, 255));
        paint.copyTo(picture, mask(cv::Rect(1, 1, picture.cols, picture.rows)));
    }
};

void OursTap(PaintCanvas& canvas, const Page& page, cv::Point seed, Color32 color) {
    canvas.paintMaterial().SetColor("_Color", color.ToColor());
    canvas.ChooseMask(seed.x, page.h - 1 - seed.y);
    canvas.Fill();
}

void CheckSameTap(const Page& page, const std::string& name) {
    PaintCanvas canvas;
    canvas.Open(page.texture, kTollerance, false);
    canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
    OpenCvCanvas peer;
    peer.Open(page);
    OursTap(canvas, page, page.seedA, kColors[0]);
    OursTap(canvas, page, page.seedB, kColors[1]);
    peer.Tap(page.seedA, kColors[0]);
    peer.Tap(page.seedB, kColors[1]);
    const auto ours = canvas.DrawRenderer()->ColorBuffer().Pixels();
    for (int y = 0; y < page.h; ++y)
        for (int x = 0; x < page.w; ++x) {
            const cv::Vec4b p = peer.picture.at<cv::Vec4b>(page.h - 1 - y, x);
            const Color32 o = ours[static_cast<std::size_t>(x + y * page.w)];
            if (o.r != p[2] || o.g != p[1] || o.b != p[0]) Disagree(name + " at " + std::to_string(x) + "," + std::to_string(y));
        }
}

// The coverage of our round stamp at a pixel centre, as the paint shader computes it.
float StampCoverage(int x, int y, int side) {
    const float ux = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
    const float uy = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
    const float t = std::clamp((std::sqrt(ux * ux + uy * uy) - 0.8f) / 0.2f, 0.0f, 1.0f);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

// Pixman's side of a stamp. Our stamp paints the color times the line art (the line art stays
// on top) through the brush's coverage, so the peer does the same in pixman's way: the color
// times the line art under the stamp (a solid source through the line art as a component-alpha
// mask, SRC into a stamp-sized image), then that image OVER the picture through the a8 mask of
// the circle. `plain` leaves the line art out: the color alone OVER the picture through the
// mask, less work than ours, reported beside the fair ratio.
struct PixmanStamp {
    std::vector<std::uint32_t> dest;
    std::vector<std::uint32_t> lineArt;
    std::vector<std::uint32_t> painted;
    std::vector<std::uint8_t> mask;
    pixman_image_t* destImage = nullptr;
    pixman_image_t* lineImage = nullptr;
    pixman_image_t* paintedImage = nullptr;
    pixman_image_t* maskImage = nullptr;
    pixman_image_t* solid = nullptr;
    int w = 0, h = 0, side = 0;
    bool plain = false;
    PixmanStamp(const Page& page, int stampSide, Color32 color, bool plainOver)
        : w(page.w), h(page.h), side(stampSide), plain(plainOver) {
        // Both start from the page, as ours does; a8r8g8b8 is OpenCV's BGRA in memory.
        dest.resize(static_cast<std::size_t>(w * h));
        for (int y = 0; y < h; ++y) std::memcpy(dest.data() + static_cast<std::size_t>(y * w), page.bgra.ptr(y), static_cast<std::size_t>(w) * 4);
        lineArt = dest;
        painted.assign(static_cast<std::size_t>(side * side), 0);
        const int stride = (side + 3) / 4 * 4;
        mask.assign(static_cast<std::size_t>(stride * side), 0);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                mask[static_cast<std::size_t>(y * stride + x)] = static_cast<std::uint8_t>(std::lround(StampCoverage(x, y, side) * 255.0f));
        destImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, dest.data(), w * 4);
        lineImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, lineArt.data(), w * 4);
        pixman_image_set_component_alpha(lineImage, 1);
        paintedImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, painted.data(), side * 4);
        maskImage = pixman_image_create_bits(PIXMAN_a8, side, side, reinterpret_cast<std::uint32_t*>(mask.data()), stride);
        pixman_color_t c{static_cast<std::uint16_t>(color.r * 257), static_cast<std::uint16_t>(color.g * 257),
                         static_cast<std::uint16_t>(color.b * 257), 0xffff};
        solid = pixman_image_create_solid_fill(&c);
    }
    ~PixmanStamp() {
        for (pixman_image_t* image : {destImage, lineImage, paintedImage, maskImage, solid}) pixman_image_unref(image);
    }
    PixmanStamp(const PixmanStamp&) = delete;
    PixmanStamp& operator=(const PixmanStamp&) = delete;
    // The stamp's square with its top-left pixel at (x, y) (rows top first).
    void Stamp(int x, int y) {
        if (plain) {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, maskImage, destImage, 0, 0, 0, 0, x, y, side, side);
            return;
        }
        pixman_image_composite32(PIXMAN_OP_SRC, solid, lineImage, paintedImage, 0, 0, x, y, 0, 0, side, side);
        pixman_image_composite32(PIXMAN_OP_OVER, paintedImage, maskImage, destImage, 0, 0, 0, 0, x, y, side, side);
    }
};

void CheckSameStamp(int side) {
    // A page with lines under the stamp: both sides keep them on top.
    const Page page = MakePage(400, 400);
    const int w = page.w, h = page.h;
    PaintCanvas canvas;
    canvas.Open(page.texture, kTollerance, true);
    canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
    canvas.paintMaterial().SetColor("_Color", kColors[0].ToColor());
    canvas.ChooseMask(0, 0);
    // The stamp's square on whole pixels, its lower-left corner at (corner, corner): across
    // the page's middle line.
    const int corner = 200 - side / 2;
    const float centre = static_cast<float>(corner) + static_cast<float>(side) * 0.5f;
    canvas.Stamp(centre, centre, static_cast<float>(side));
    // Pixman's rows are top first.
    PixmanStamp peer(page, side, kColors[0], false);
    peer.Stamp(corner, h - corner - side);
    const auto ours = canvas.DrawRenderer()->ColorBuffer().Pixels();
    int inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = peer.dest[static_cast<std::size_t>((h - 1 - y) * w + x)];
            const Color32 o = ours[static_cast<std::size_t>(x + y * w)];
            const int pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
            // Both blend 8-bit values; their roundings may differ by a step or two.
            if (std::abs(o.r - pr) > 3 || std::abs(o.g - pg) > 3 || std::abs(o.b - pb) > 3)
                Disagree("stamp_" + std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y));
            inked += o.r == 0 && o.g == 0 && o.b == 0 && std::abs(x - 200) < side / 2 && std::abs(y - 200) < side / 2;
        }
    if (inked == 0) Disagree("stamp_" + std::to_string(side) + " (no line art under the stamp)");
}

// libpng at its default zlib level, as the engine's encoder uses it.
std::vector<std::uint8_t> LibpngEncode(const std::uint8_t* rgba, int w, int h) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
    }, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * w * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

void WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(2);
    ::fsync(fd);
    ::close(fd);
    std::rename(temp.c_str(), path.c_str());
    const int dir = ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY);
    ::fsync(dir);
    ::close(dir);
}

long PeakKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> defaults = {"--benchmark_repetitions=7", "--benchmark_enable_random_interleaving=true",
                                         "--benchmark_min_time=0.05"};
    std::vector<char*> args(argv, argv + argc);
    for (std::string& flag : defaults)
        if (!bench::HasFlag(argc, argv, flag.substr(0, flag.find('=')))) args.push_back(flag.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    // The peak memory of an open 2048 x 1536 page: line art, picture, masks, region finder and
    // the ten undo slots, after one tap.
    const long before = PeakKiB();
    static Page big = MakePage(2048, 1536);
    {
        PaintCanvas canvas;
        colorwood::UndoHistory history;
        canvas.Open(big.texture, kTollerance, false);
        history.Allocate(big.w, big.h);
        history.TakeScreenShot(*canvas.DrawRenderer(), true);
        OursTap(canvas, big, big.seedA, kColors[0]);
        history.TakeScreenShot(*canvas.DrawRenderer(), false);
        std::printf("coloring open_page_2048x1536 peak_mib=%.1f (the process's peak grew by this much)\n",
                    static_cast<double>(PeakKiB() - before) / 1024.0);
    }
    static Page small = MakePage(1000, 1400);

    std::vector<std::string> cases;
    std::map<std::string, std::string> extra;
    for (Page* page : {&small, &big}) {
        const std::string name = "tap_fill_" + std::to_string(page->w) + "x" + std::to_string(page->h);
        CheckSameTap(*page, name);
        cases.push_back(name);
        {
            PaintCanvas canvas;
            canvas.Open(page->texture, kTollerance, false);
            canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
            OursTap(canvas, *page, page->seedB, kColors[1]);
            const long start = g_allocations;
            constexpr int kTaps = 20;
            for (int n = 0; n < kTaps; ++n) OursTap(canvas, *page, n % 2 ? page->seedB : page->seedA, kColors[n % 2]);
            char text[64];
            std::snprintf(text, sizeof text, " allocations_per_tap=%.1f", static_cast<double>(g_allocations - start) / kTaps);
            extra[name] = text;
        }
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), [page](benchmark::State& state) {
            PaintCanvas canvas;
            canvas.Open(page->texture, kTollerance, false);
            canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
            int n = 0;
            const long allocations = g_allocations;
            for (auto _ : state) {
                OursTap(canvas, *page, n % 2 ? page->seedB : page->seedA, kColors[n % 2]);
                ++n;
            }
            state.counters["allocs_per_tap"] = static_cast<double>(g_allocations - allocations) / n;
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("peer/" + name).c_str(), [page](benchmark::State& state) {
            OpenCvCanvas peer;
            peer.Open(*page);
            int n = 0;
            for (auto _ : state) {
                peer.Tap(n % 2 ? page->seedB : page->seedA, kColors[n % 2]);
                ++n;
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    for (int side : {25, 40, 70}) {
        const std::string name = "stamp_" + std::to_string(side);
        CheckSameStamp(side);
        cases.push_back(name);
        {
            // A stroke's stamps after its first allocate nothing.
            PaintCanvas canvas;
            canvas.Open(small.texture, kTollerance, true);
            canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
            canvas.ChooseMask(0, 0);
            canvas.Stamp(300.0f, 300.0f, static_cast<float>(side));
            const long start = g_allocations;
            constexpr int kStamps = 200;
            for (int n = 0; n < kStamps; ++n) canvas.Stamp(300.0f + 0.37f * static_cast<float>(n), 310.0f + 0.21f * static_cast<float>(n), static_cast<float>(side));
            char text[64];
            std::snprintf(text, sizeof text, " allocations_per_stamp=%.2f", static_cast<double>(g_allocations - start) / kStamps);
            extra[name] = text;
        }
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), [side](benchmark::State& state) {
            PaintCanvas canvas;
            canvas.Open(small.texture, kTollerance, true);
            canvas.paintMaterial().SetInt("_PlayMode", PaintShader::Colors);
            canvas.ChooseMask(0, 0);
            int n = 0;
            for (auto _ : state) {
                // A stroke's positions, between pixels as a finger's are.
                canvas.Stamp(200.0f + 0.37f * static_cast<float>(n % 1350), 300.0f + 0.61f * static_cast<float>((n / 1350) % 1300),
                             static_cast<float>(side));
                ++n;
            }
        })->Unit(benchmark::kMicrosecond)->UseRealTime();
        for (const bool plain : {false, true}) {
            benchmark::RegisterBenchmark(((plain ? "plain/" : "peer/") + name).c_str(), [side, plain](benchmark::State& state) {
                PixmanStamp peer(small, side, kColors[0], plain);
                int n = 0;
                for (auto _ : state) {
                    // Ours at (200 + i, 300 + j) from the bottom, as the top-left corner from the top.
                    const int cx = 200 + n % 500, cy = 300 + (n / 500) % 800;
                    peer.Stamp(cx - side / 2, small.h - cy - (side + 1) / 2);
                    ++n;
                }
            })->Unit(benchmark::kMicrosecond)->UseRealTime();
        }
    }

    {
        const std::string name = "snapshot_undo_2048x1536";
        cases.push_back(name);
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), [](benchmark::State& state) {
            colorwood::UndoHistory history;
            engine::render::RenderTexture picture(2048, 1536);
            history.Allocate(2048, 1536);
            history.TakeScreenShot(picture, true);
            for (auto _ : state) {
                history.TakeScreenShot(picture, false);
                if (!history.Undo(picture)) Disagree("snapshot_undo");
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("peer/" + name).c_str(), [](benchmark::State& state) {
            std::vector<std::uint8_t> picture(2048u * 1536u * 4u, 1), slot(picture.size());
            for (auto _ : state) {
                std::memcpy(slot.data(), picture.data(), picture.size());
                benchmark::ClobberMemory();
                std::memcpy(picture.data(), slot.data(), picture.size());
                benchmark::ClobberMemory();
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    static const std::string folder = std::filesystem::temp_directory_path() / ("colorwood-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder + "/peer");
    engine::io::Paths::SetRoot(folder);
    static std::vector<std::unique_ptr<Texture2D>> leavePictures;
    for (const auto& [w, h] : {std::pair{1040, 1280}, std::pair{2048, 1536}}) {
        const std::string name = "leave_" + std::to_string(w) + "x" + std::to_string(h);
        cases.push_back(name);
        leavePictures.push_back(std::make_unique<Texture2D>(w, h));
        Texture2D* picture = leavePictures.back().get();
        picture->SetPixels32(MakePage(w, h).texture.Pixels());
        // The store must work before its time means anything.
        if (!colorwood::TextureStore::StorePicture(0, 0, *picture)) Disagree(name);
        benchmark::RegisterBenchmark(("ours/" + name).c_str(), [picture](benchmark::State& state) {
            for (auto _ : state) colorwood::TextureStore::StorePicture(0, 0, *picture);
        })->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("peer/" + name).c_str(), [picture, w = w, h = h](benchmark::State& state) {
            const auto flip = [](const Texture2D& t) {
                std::vector<std::uint8_t> rgba(static_cast<std::size_t>(t.width()) * t.height() * 4);
                const auto px = t.Pixels();
                for (int y = 0; y < t.height(); ++y)
                    std::memcpy(rgba.data() + static_cast<std::size_t>(t.height() - 1 - y) * t.width() * 4,
                                px.data() + static_cast<std::size_t>(y) * t.width(), static_cast<std::size_t>(t.width()) * 4);
                return rgba;
            };
            for (auto _ : state) {
                const auto half = colorwood::TextureScales::ResizeTexture(
                    *picture, colorwood::TextureScales::ImageFilterMode::Average, w / 2, h / 2);
                WriteAtomically(folder + "/peer/display.png", LibpngEncode(flip(*half).data(), w / 2, h / 2));
                WriteAtomically(folder + "/peer/image.png", LibpngEncode(flip(*picture).data(), w, h));
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    bench::MedianReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);

    for (const std::string& name : cases) {
        const double ours = reporter.MedianMs("ours/" + name);
        const double peer = reporter.MedianMs("peer/" + name);
        if (ours <= 0.0 || peer <= 0.0) continue;
        std::string more = extra[name];
        const double plain = reporter.MedianMs("plain/" + name);
        if (plain > 0.0) {
            char text[96];
            std::snprintf(text, sizeof text, " plain_over_ms=%.4f ratio_to_plain_over=%.3f", plain, ours / plain);
            more += text;
        }
        std::printf("coloring %s ours_ms=%.4f peer_ms=%.4f ratio=%.3f%s\n", name.c_str(), ours, peer, ours / peer, more.c_str());
    }
    return 0;
}
