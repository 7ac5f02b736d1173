// Leaving the by-number board (ProgressWriter, as the board calls it): the 512 x 512 thumbnail
// (the picture layers drawn, encoded as PNG, written atomically) and the progress written to
// the preference store, next to the floor of the same work in the same run: libpng encoding
// the same pixels with the same settings, and each of the two files written as durably as ours
// are (a temporary file written and synced, renamed over the file, and the folder synced), since
// a leave that may lose the child's work on a power cut is no leave; the progress file is
// written on a second thread while libpng encodes, as ours overlaps them. Ours and the peer run in
// turn within each iteration, each first on every other one, so the machine's load falls on
// both alike. Prints one summary line:
//   bynumber_leave ours_ms=X peer_ms=Y ratio=X/Y pair_ratio=Z pairs=N
// (medians over every pair; pair_ratio is the median of each pair's own ratio) and exits 1 when
// the thumbnails decode to different pixels.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bynumber/ByNumberBench.h"
#include "color_by_number/ShapesData.h"
#include "color_by_number/board/CustomImage.h"
#include "color_by_number/board/JsonHelper.h"
#include "color_by_number/mode/BoardSnapshot.h"
#include "color_by_number/mode/ProgressWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace colorwood::bynumber;
namespace fs = std::filesystem;

// The by-number level of 2,500 shapes, half of them colored.
std::shared_ptr<ShapesData> Level() {
    auto level = bynumber_bench::GridLevel();
    for (Shape& shape : level->shapes) shape.Colored = shape.id % 2 == 0;
    return level;
}

struct Board {
    engine::core::Engine engine;
    std::shared_ptr<ShapesData> level = Level();
    CustomImage* base = nullptr;
    std::vector<std::int32_t> ids;
    fs::path dir = fs::temp_directory_path() / ("colorwood-leave-" + std::to_string(::getpid()));

    Board() {
        engine::core::Log::SetEcho(false);
        engine::render::Screen::SetSize(1080, 1920);
        fs::create_directories(dir);
        engine::prefs::Prefs::Open((dir / "prefs.json").string());
        auto* canvas = engine::core::GameObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
        auto* rect = engine::ui::RectTransform::Create("Base", canvas->gameObject());
        rect->SetSizeDelta({1000, 1000});
        base = rect->gameObject()->AddComponent<CustomImage>();
        base->Setup(true, false, false, false);
        base->SetLevel(level);
        for (const Shape& s : level->shapes) {
            if (s.Colored) ids.push_back(s.id);
        }
        engine.Frame(1.0 / 60.0);
    }
    ~Board() {
        engine::prefs::Prefs::Close();
        fs::remove_all(dir);
    }
};

Board& TheBoard() {
    static Board board;
    return board;
}

// What the board does when it is left.
void Ours(Board& b) {
    const auto written = ProgressWriter::Write({b.base}, (b.dir / "ours.png").string(), "Bench-L01", b.ids);
    if (!written.thumbnailSaved) std::abort();
}

// The durable replacement of a file, in plain system calls: the steps File::WriteAllBytes takes.
void WriteAndSync(const fs::path& path, const void* data, std::size_t size) {
    const std::string temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size) || ::fsync(fd) != 0) std::abort();
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) std::abort();
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) std::abort();
    ::fsync(folder);
    ::close(folder);
}

// libpng straight into memory, rows top first, then the file replaced durably; the progress
// file is replaced on a second thread meanwhile, as ours writes the store beside the encoder.
void Peer(Board& b, const engine::render::Texture2D& picture) {
    std::thread progress([&b] {
        const std::string json = JsonHelper::ToJson(b.ids, true);
        WriteAndSync(b.dir / "peer.json", json.data(), json.size());
    });
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + length);
        },
        nullptr);
    const int w = picture.width(), h = picture.height();
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const auto pixels = picture.GetPixels32();
    for (int y = h - 1; y >= 0; --y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.data() + std::size_t(y) * std::size_t(w)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    WriteAndSync(b.dir / "peer.png", out.data(), out.size());
    progress.join();
}

// Every pair's times in milliseconds, ours and the peer's.
struct Pairs {
    std::vector<double> ours, peer, ratio;
};

Pairs& ThePairs() {
    static Pairs pairs;
    return pairs;
}

double Median(std::vector<double> values) {
    if (values.empty()) return -1.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// One iteration is one leave of ours and one of the peer; the iteration's time is ours.
void BM_Leave(benchmark::State& state) {
    Board& b = TheBoard();
    const auto picture = BoardSnapshot::Render({b.base});
    Pairs& pairs = ThePairs();
    bool oursFirst = pairs.ours.size() % 2 == 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        double oursMs = 0.0, peerMs = 0.0;
        auto time = [](auto&& work) {
            const auto start = Clock::now();
            work();
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        };
        if (oursFirst) {
            oursMs = time([&] { Ours(b); });
            peerMs = time([&] { Peer(b, *picture); });
        } else {
            peerMs = time([&] { Peer(b, *picture); });
            oursMs = time([&] { Ours(b); });
        }
        oursFirst = !oursFirst;
        pairs.ours.push_back(oursMs);
        pairs.peer.push_back(peerMs);
        pairs.ratio.push_back(oursMs / peerMs);
        state.SetIterationTime(oursMs / 1000.0);
    }
    state.counters["peer_ms"] = Median(pairs.peer);
}
BENCHMARK(BM_Leave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

bool SidesAgree() {
    Board& b = TheBoard();
    Ours(b);
    Peer(b, *BoardSnapshot::Render({b.base}));
    const auto a = engine::io::File::ReadAllBytes((b.dir / "ours.png").string());
    const auto p = engine::io::File::ReadAllBytes((b.dir / "peer.png").string());
    if (!a || !p) return false;
    const auto ia = engine::io::PngCodec::Decode(*a, engine::io::kSavedPicturePixels);
    const auto ip = engine::io::PngCodec::Decode(*p, engine::io::kSavedPicturePixels);
    const bool same = ia && ip && ia->width == ip->width && ia->rgba == ip->rgba;
    if (!same) std::printf("bynumber_leave: the two thumbnails differ\n");
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bynumber_bench::Initialize(argc, argv)) return 1;
    if (!SidesAgree()) return 1;
    bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const Pairs& pairs = ThePairs();
    const double ours = Median(pairs.ours), peer = Median(pairs.peer);
    std::printf("bynumber_leave ours_ms=%.2f peer_ms=%.2f ratio=%.3f pair_ratio=%.3f pairs=%zu\n",
                ours, peer, bynumber_bench::Ratio(ours, peer), Median(pairs.ratio),
                pairs.ours.size());
    return 0;
}
