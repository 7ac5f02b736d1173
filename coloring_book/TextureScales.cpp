/*
 * Resamples a readable texture into a new one of any allowed size, leaving the source as it was.
 * Each target pixel is mapped back to a source position, and the mode decides which source pixels
 * around it are combined. The finished pixels are published once, after the last row.
 */
#include "coloring_book/TextureScales.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture2D.h"

namespace colorwood {

using engine::core::Color;
using engine::core::Color32;
using engine::render::Texture2D;

std::shared_ptr<Texture2D> TextureScales::ResizeTexture(const Texture2D& source,
                                                        ImageFilterMode mode, int w, int h) {
    if (source.IsEmpty() || !source.isReadable() || w < 1 || h < 1 || w > Texture2D::kMaxSize ||
        h > Texture2D::kMaxSize) {
        return nullptr;
    }
    auto result = std::make_shared<Texture2D>(w, h);
    const int sw = source.width();
    const int sh = source.height();
    const auto in = source.Pixels();
    auto out = result->Pixels();
    // Half the width of a target pixel's footprint, in source pixels: 8 columns made into 4 give
    // 1.
    const float rx = static_cast<float>(sw) / static_cast<float>(w) / 2.0f;
    const float ry = static_cast<float>(sh) / static_cast<float>(h) / 2.0f;
    auto pixel = [&](int x, int y) -> const Color32& {
        return in[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(sw)];
    };
    for (int ty = 0; ty < h; ++ty) {
        const float sy = static_cast<float>(ty) / static_cast<float>(h) * static_cast<float>(sh);
        for (int tx = 0; tx < w; ++tx) {
            const float sx = static_cast<float>(tx) / static_cast<float>(w) * static_cast<float>(sw);
            Color32 value;
            if (mode == ImageFilterMode::Average) {
                // Going from 8 columns to 4, target 1 sits at sx = 2 and averages columns 1 and 2.
                // Target 0 would start at -1, is cut to 0 and takes column 0 alone.
                const int x0 = std::max(static_cast<int>(std::floor(sx - rx)), 0);
                const int x1 = std::min(static_cast<int>(std::ceil(sx + rx)), sw);
                const int y0 = std::max(static_cast<int>(std::floor(sy - ry)), 0);
                const int y1 = std::min(static_cast<int>(std::ceil(sy + ry)), sh);
                float sum[4] = {0, 0, 0, 0};
                int count = 0;
                for (int y = y0; y < y1; ++y) {
                    for (int x = x0; x < x1; ++x) {
                        const Color32& p = pixel(x, y);
                        sum[0] += p.r;
                        sum[1] += p.g;
                        sum[2] += p.b;
                        sum[3] += p.a;
                        ++count;
                    }
                }
                // One division does both the mean and the scaling from bytes to 0..1. The channels
                // are averaged separately, so color is not weighted by alpha.
                const float n = count > 0 ? static_cast<float>(count) * 255.0f : 1.0f;
                value = Color32::FromColor(Color{sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n});
            } else if (mode == ImageFilterMode::Nearest) {
                // Rounding can land one past the edge: 2 columns made into 4 put target 3 at 1.5,
                // which rounds to 2 and is clamped to 1.
                value = pixel(std::clamp(static_cast<int>(std::lround(sx)), 0, sw - 1),
                              std::clamp(static_cast<int>(std::lround(sy)), 0, sh - 1));
            } else {
                // At the last column or row the neighbour is the pixel itself, so the edge is
                // repeated. With 2 columns made into 4, target 1 is at 0.5 and mixes columns 0 and
                // 1 equally, while target 3 is column 1 alone.
                const int x0 = std::clamp(static_cast<int>(sx), 0, sw - 1);
                const int y0 = std::clamp(static_cast<int>(sy), 0, sh - 1);
                const int x1 = std::min(x0 + 1, sw - 1);
                const int y1 = std::min(y0 + 1, sh - 1);
                const float fx = sx - std::floor(sx);
                const float fy = sy - std::floor(sy);
                const Color a = Color::Lerp(pixel(x0, y0).ToColor(), pixel(x1, y0).ToColor(), fx);
                const Color b = Color::Lerp(pixel(x0, y1).ToColor(), pixel(x1, y1).ToColor(), fx);
                value = Color32::FromColor(Color::Lerp(a, b, fy));
            }
            out[static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * static_cast<std::size_t>(w)] = value;
        }
    }
    result->Apply();
    return result;
}

}  // namespace colorwood
