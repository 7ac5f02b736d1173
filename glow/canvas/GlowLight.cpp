/*
 * Computes stroke and fill colors in integer arithmetic, one run of pixels at a time. Glow adds
 * light to the base, so it can only brighten; Erase and Paint blend from the base towards a target
 * by coverage.
 */
#include "glow/canvas/GlowLight.h"

#include <algorithm>

namespace colorwood::glow {

namespace {

// Only the upper bound is needed, since the sums passed in are never negative.
std::uint8_t Saturate(int value) { return static_cast<std::uint8_t>(std::min(value, 255)); }

// Half is added in the direction of the change because integer division cuts towards zero. Weight
// 0 gives exactly `from` and 255 exactly `to`; from 100 to 0 at 128 gives 100 - 50 = 50.
std::uint8_t Mix(int from, int to, int weight) {
    return static_cast<std::uint8_t>(from + ((to - from) * weight + (to >= from ? 127 : -127)) / 255);
}

// The halo's strength: a halo value of 255 lights the color at 2.25 times its value, so the
// light next to the core is about the color itself and fades smoothly from there.
constexpr int kHaloGainNumerator = 9;
constexpr int kHaloGainDenominator = 4 * 255;

}  // namespace

GlowLight::Pixel GlowLight::HotColor(Pixel color) {
    // A channel of 0 becomes 170, so pure red turns into (255, 170, 170).
    auto hot = [](int c) { return static_cast<std::uint8_t>(c + (255 - c) * 2 / 3); };
    return {hot(color.r), hot(color.g), hot(color.b), 255};
}

GlowLight::Pixel GlowLight::FillColor(Pixel page, Pixel color) {
    // A page channel of 34 under a color of 200 gives 34 + 125 = 159; white lines stay at 255.
    return {Saturate(page.r + color.r * 5 / 8), Saturate(page.g + color.g * 5 / 8),
            Saturate(page.b + color.b * 5 / 8), 255};
}

void GlowLight::Glow(const Pixel* base, Pixel* out, const std::uint8_t* core,
                     const std::uint8_t* halo, int count, Pixel color) {
    const Pixel hot = HotColor(color);
    for (int i = 0; i < count; ++i) {
        const int c = core[i];
        const int h = halo[i];
        // A channel of 200 under a halo of 100 adds 200 · 100 · 9 / 1020 = 176 where there is no
        // core.
        auto light = [c, h](int colorChannel, int hotChannel) {
            return (colorChannel * h * kHaloGainNumerator) / kHaloGainDenominator +
                   (hotChannel * c + 127) / 255;
        };
        out[i] = {Saturate(base[i].r + light(color.r, hot.r)),
                  Saturate(base[i].g + light(color.g, hot.g)),
                  Saturate(base[i].b + light(color.b, hot.b)), 255};
    }
}

void GlowLight::Erase(const Pixel* base, Pixel* out, const std::uint8_t* coverage,
                      const Pixel* page, int count) {
    for (int i = 0; i < count; ++i) {
        const int w = coverage[i];
        out[i] = {Mix(base[i].r, page[i].r, w), Mix(base[i].g, page[i].g, w),
                  Mix(base[i].b, page[i].b, w), 255};
    }
}

void GlowLight::Paint(const Pixel* base, Pixel* out, const std::uint8_t* coverage, int count,
                      Pixel color) {
    for (int i = 0; i < count; ++i) {
        const int w = coverage[i];
        out[i] = {Mix(base[i].r, color.r, w), Mix(base[i].g, color.g, w),
                  Mix(base[i].b, color.b, w), 255};
    }
}

}  // namespace colorwood::glow
