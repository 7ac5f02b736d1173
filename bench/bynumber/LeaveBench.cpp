// Leaving the by-number board (ProgressWriter, as the board calls it): the 512 x 512 thumbnail
// (the picture layers drawn, encoded as PNG, written atomically) and the progress written to
// the preference store, next to the floor of the same work in the same run: libpng encoding
// the same pixels with the same settings, each file written once with write and fsync. Prints one summary line:
//   bynumber_leave ours_ms=X peer_ms=Y ratio=X/Y
// and exits 1 when the thumbnails decode to different pixels.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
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

void WriteAndSync(const std::string& path, const void* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size) || ::fsync(fd) != 0) std::abort();
    ::close(fd);
}

// libpng straight into memory, rows top first, then one write and fsync per file.
void Peer(Board& b, const engine::render::Texture2D& picture) {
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
    WriteAndSync((b.dir / "peer.png").string(), out.data(), out.size());
    const std::string json = JsonHelper::ToJson(b.ids, true);
    WriteAndSync((b.dir / "peer.json").string(), json.data(), json.size());
}

void BM_LeaveOurs(benchmark::State& state) {
    Board& b = TheBoard();
    for (auto _ : state) Ours(b);
}
BENCHMARK(BM_LeaveOurs)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LeavePeer(benchmark::State& state) {
    Board& b = TheBoard();
    const auto picture = BoardSnapshot::Render({b.base});
    for (auto _ : state) Peer(b, *picture);
}
BENCHMARK(BM_LeavePeer)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    const double ours = reporter.MedianMs("BM_LeaveOurs"), peer = reporter.MedianMs("BM_LeavePeer");
    std::printf("bynumber_leave ours_ms=%.2f peer_ms=%.2f ratio=%.3f\n", ours, peer,
                bynumber_bench::Ratio(ours, peer));
    return 0;
}
