// Hostile picture files (the table the decoder tests use) against the decoders, next to the
// decode of an ordinary 256x256 icon of the same format in the same run. For each file it
// prints one summary line:
//   imagebomb case=NAME file_bytes=N peak_bytes=P time_us=T peer_peak_bytes=Q peer_time_us=U
//             peak_ratio=P/Q time_ratio=T/U
// peak_bytes is the most heap the decode held beyond what was held before it; time is the
// wall time of one decode. The program fails when a file is accepted, or when refusing it
// costs more memory or more time than decoding the icon.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "AllocationCounter.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/JpegCodec.h"
#include "platform/io/PngCodec.h"
#include "tests/platform/io/ImageBombs.h"

namespace {

using engine::io::ImageCodec;
using engine::io::testing::Bytes;
using engine::io::testing::ImageBomb;
using engine::io::testing::kBombTablePixels;

const std::vector<ImageBomb>& Bombs() {
    static const std::vector<ImageBomb> bombs = engine::io::testing::MakeImageBombs();
    return bombs;
}

// A picture-like icon: soft gradients with a little noise, so neither codec has it easy.
engine::io::Image Icon() {
    engine::io::Image image{256, 256, Bytes(256 * 256 * 4)};
    std::mt19937 random(77);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            std::uint8_t* pixel = image.rgba.data() + 4 * (x + 256 * y);
            pixel[0] = static_cast<std::uint8_t>(x + random() % 8);
            pixel[1] = static_cast<std::uint8_t>(y + random() % 8);
            pixel[2] = static_cast<std::uint8_t>((x + y) / 2);
            pixel[3] = 255;
        }
    }
    return image;
}

const Bytes& PeerFile(const std::string& format) {
    static const Bytes png = *engine::io::PngCodec::Encode(Icon());
    static const Bytes jpeg = *engine::io::JpegCodec::Encode(Icon(), 90);
    return format == "jpeg" ? jpeg : png;
}

std::string FormatOf(const std::string& name) {
    return name.rfind("jpeg", 0) == 0 ? "jpeg" : "png";
}

// One decode per iteration; the peak is the largest seen over all iterations.
void Decode(benchmark::State& state, const Bytes& bytes, bool mustDecode) {
    std::size_t peak = 0;
    for (auto _ : state) {
        bench::AllocationCounter::ResetPeak();
        const std::size_t before = bench::AllocationCounter::Current();
        std::optional<engine::io::Image> image = ImageCodec::Decode(bytes, kBombTablePixels);
        peak = std::max(peak, bench::AllocationCounter::Peak() - before);
        if (image.has_value() != mustDecode) {
            state.SkipWithError(mustDecode ? "the icon did not decode" : "the file was accepted");
            break;
        }
        benchmark::DoNotOptimize(image);
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
}

struct Figures {
    double timeUs = 0.0;
    double peakBytes = 0.0;
    bool failed = false;
};

// Keeps the console output and remembers each benchmark's time and peak.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "") continue;
            Figures& figures = results[run.run_name.str()];
            figures.failed = run.error_occurred;
            figures.timeUs =
                run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMicrosecond ? 1.0 : 1e-3);
            const auto counter = run.counters.find("peak_bytes");
            if (counter != run.counters.end()) figures.peakBytes = counter->second.value;
        }
    }
    std::map<std::string, Figures> results;
};

}  // namespace

int main(int argc, char** argv) {
    for (const std::string format : {"png", "jpeg"}) {
        benchmark::RegisterBenchmark(("icon/" + format).c_str(), [format](benchmark::State& state) {
            Decode(state, PeerFile(format), true);
        })->Unit(benchmark::kMicrosecond);
    }
    for (const ImageBomb& bomb : Bombs()) {
        benchmark::RegisterBenchmark(("bomb/" + bomb.name).c_str(), [&bomb](
                                                                        benchmark::State& state) {
            Decode(state, bomb.bytes, false);
        })->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    for (const ImageBomb& bomb : Bombs()) {
        const auto ours = reporter.results.find("bomb/" + bomb.name);
        const auto peer = reporter.results.find("icon/" + FormatOf(bomb.name));
        if (ours == reporter.results.end() || peer == reporter.results.end()) continue;
        const Figures& a = ours->second;
        const Figures& b = peer->second;
        const double peakRatio = b.peakBytes > 0 ? a.peakBytes / b.peakBytes : 0.0;
        const double timeRatio = b.timeUs > 0 ? a.timeUs / b.timeUs : 0.0;
        std::printf(
            "imagebomb case=%s file_bytes=%zu peak_bytes=%.0f time_us=%.2f peer_peak_bytes=%.0f "
            "peer_time_us=%.2f peak_ratio=%.4f time_ratio=%.4f\n",
            bomb.name.c_str(), bomb.bytes.size(), a.peakBytes, a.timeUs, b.peakBytes, b.timeUs,
            peakRatio, timeRatio);
        if (a.failed || b.failed || peakRatio > 1.0 || timeRatio > 1.0) {
            std::printf("imagebomb case=%s FAILED: %s\n", bomb.name.c_str(),
                        a.failed || b.failed ? "a decode gave the wrong answer"
                                             : "refusing it costs more than decoding the icon");
            status = 1;
        }
    }
    return status;
}
