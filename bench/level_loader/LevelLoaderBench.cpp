// Loading speed of a large color-by-number level through DataLoader, next to a plain copy of
// the same bytes in the same run. Prints one summary line:
//   levelload bytes=N ours_mb_per_s=X memcpy_mb_per_s=Y ratio=X/Y
// where MB is 10^6 bytes and ratio is X divided by Y.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "color_by_number/DataLoader.h"
#include "color_by_number/LevelWriter.h"
#include "color_by_number/ShapesData.h"

namespace {

using colorwood::bynumber::DataLoader;
using colorwood::bynumber::LevelWriter;
using colorwood::bynumber::Shape;
using colorwood::bynumber::ShapesData;

constexpr int kShapeCount = 2500;

// A picture-like level: 2,500 shapes spread over a 2048 x 2048 picture, each a fan of 8 to 120
// vertices, 24 palette colors.
std::shared_ptr<const std::vector<std::uint8_t>> LargeLevel() {
    static const auto bytes = [] {
        std::mt19937 random(4242);
        ShapesData data;
        data.imageWidth = 2048;
        data.imageHeight = 2048;
        for (int k = 0; k < 24; ++k) {
            data.colors.push_back(
                {(k * 37 % 256) / 255.0f, (k * 91 % 256) / 255.0f, (k * 53 % 256) / 255.0f, 1.0f});
        }
        std::uniform_int_distribution<int> vertexCount(8, 120);
        std::uniform_int_distribution<int> position(0, 1990);
        std::uniform_real_distribution<float> offset(0.0f, 56.0f);
        for (int k = 0; k < kShapeCount; ++k) {
            Shape shape;
            shape.id = k;
            shape.colorIndex = k % 24;
            shape.bounds = Shape::ShapeBounds::FromBox(position(random), position(random), 57, 57);
            shape.numberX = shape.bounds.minX + 28;
            shape.numberY = shape.bounds.minY + 28;
            shape.numberSize = 20;
            const int vertices = vertexCount(random);
            for (int v = 0; v < vertices; ++v)
                shape.vertices.push_back({offset(random), offset(random)});
            for (int v = 1; v + 1 < vertices; ++v) {
                shape.triangles.insert(shape.triangles.end(), {0, static_cast<std::uint16_t>(v),
                                                               static_cast<std::uint16_t>(v + 1)});
            }
            data.shapes.push_back(std::move(shape));
        }
        return std::make_shared<const std::vector<std::uint8_t>>(LevelWriter::Write(data));
    }();
    return bytes;
}

void BM_LoadLevel(benchmark::State& state) {
    const auto bytes = LargeLevel();
    for (auto _ : state) {
        DataLoader loader;
        loader.Start(bytes);
        if (loader.Wait() != DataLoader::LoadResult::Complete) {
            state.SkipWithError("the level did not load");
            break;
        }
        benchmark::DoNotOptimize(loader.shData().shapes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes->size()));
}
// Wall-clock time: the parsing happens on the loader's own thread, not the calling one.
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyLevel(benchmark::State& state) {
    const auto bytes = LargeLevel();
    std::vector<std::uint8_t> target(bytes->size());
    for (auto _ : state) {
        std::memcpy(target.data(), bytes->data(), bytes->size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes->size()));
}
BENCHMARK(BM_MemcpyLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the console output and remembers each benchmark's bytes per second.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Without colors, so the summary line reads cleanly in logs.
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto counter = run.counters.find("bytes_per_second");
            if (counter == run.counters.end() || run.aggregate_name != "") continue;
            const double perSecond = counter->second.value;
            if (run.run_name.function_name == "BM_LoadLevel") ours = perSecond;
            if (run.run_name.function_name == "BM_MemcpyLevel") copy = perSecond;
        }
    }
    double ours = 0.0;
    double copy = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double oursMb = reporter.ours / 1e6;
    const double copyMb = reporter.copy / 1e6;
    std::printf("levelload bytes=%zu ours_mb_per_s=%.1f memcpy_mb_per_s=%.1f ratio=%.4f\n",
                LargeLevel()->size(), oursMb, copyMb, copyMb > 0.0 ? oursMb / copyMb : 0.0);
    return 0;
}
