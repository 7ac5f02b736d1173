#pragma once

// What the by-number benchmark programs share: the level of 2,500 shapes they time, and the
// start and the summary of a run, so each program prints one median a case.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/MedianReporter.h"
#include "color_by_number/ShapesData.h"

namespace bynumber_bench {

constexpr int kGrid = 50;  // 50 x 50 = 2,500 shapes
constexpr int kSide = 2048;

// A picture-like level: a grid of round blobs, each cut into row rectangles as the level
// builder cuts regions, with black gaps between them; 24 numbers.
inline std::shared_ptr<colorwood::bynumber::ShapesData> GridLevel() {
    using colorwood::bynumber::Shape;
    auto level = std::make_shared<colorwood::bynumber::ShapesData>();
    level->imageWidth = kSide;
    level->imageHeight = kSide;
    for (int k = 0; k < 24; ++k) {
        level->colors.push_back({(k * 37 % 256) / 255.0f, (k * 91 % 256) / 255.0f,
                                 (k * 53 % 256) / 255.0f, 1.0f});
    }
    const int cell = kSide / kGrid;
    for (int gy = 0; gy < kGrid; ++gy) {
        for (int gx = 0; gx < kGrid; ++gx) {
            Shape shape;
            shape.id = int(level->shapes.size());
            shape.colorIndex = shape.id % 24;
            const int x0 = gx * cell + 2, y0 = gy * cell + 2, size = cell - 4;
            shape.bounds = Shape::ShapeBounds::FromBox(x0, y0, size, size);
            shape.numberX = x0 + size / 2;
            shape.numberY = y0 + size / 2;
            shape.numberSize = size * 2 / 3;
            const int rows = 8;
            for (int r = 0; r < rows; ++r) {
                const float yA = float(r * size) / rows, yB = float((r + 1) * size) / rows;
                const float mid = (yA + yB) / 2.0f - size / 2.0f;
                const float half = std::sqrt(std::max(0.0f, size * size / 4.0f - mid * mid));
                const float xA = size / 2.0f - half, xB = size / 2.0f + half;
                const auto base = std::uint16_t(shape.vertices.size());
                shape.vertices.insert(shape.vertices.end(), {{xA, yA}, {xB, yA}, {xB, yB}, {xA, yB}});
                shape.triangles.insert(shape.triangles.end(),
                                       {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base,
                                        std::uint16_t(base + 2), std::uint16_t(base + 3)});
            }
            level->shapes.push_back(std::move(shape));
        }
    }
    return level;
}

// Google Benchmark set up from the command line, with five repetitions a case unless it asks
// for another number, so the summary gives medians. False after an unknown argument.
inline bool Initialize(int argc, char** argv) {
    static std::string repetitions = "--benchmark_repetitions=5";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    if (!bench::HasFlag(argc, argv, "--benchmark_repetitions")) args.push_back(repetitions.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

// The ratio of two medians, 0 when the peer did not run.
inline double Ratio(double ours, double peer) { return peer > 0.0 ? ours / peer : 0.0; }

}  // namespace bynumber_bench
