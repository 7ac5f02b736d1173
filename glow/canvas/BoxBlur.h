#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace colorwood::glow {

// The widths of three box filters whose cascade approximates a Gaussian blur. Each box averages
// 2·radius + 1 samples; the cascade reaches Reach() samples to each side and no further, so a
// glow blurred with it ends at a known distance.
struct BoxCascade {
    std::array<int, 3> radii{0, 0, 0};

    // The cascade for a Gaussian of standard deviation sigma (samples; typical 1 to 40). A NaN,
    // negative or tiny sigma gives radii of 0 (no blur); a sigma over kMaxSigma is clamped.
    static BoxCascade ForSigma(float sigma);
    // How far the cascade spreads one sample, in samples to each side.
    int Reach() const { return radii[0] + radii[1] + radii[2]; }
    // The standard deviation the cascade actually has.
    float Sigma() const;

    static constexpr float kMaxSigma = 200.0f;
};

// Blurs single-channel 8-bit images in place with a box cascade: three horizontal passes over
// each row, then three vertical ones, each a running sum, so the cost per pixel does not grow
// with the radius. Samples beyond the image count as 0 (light does not come from outside).
// Every result is a fixed integer function of the input, so blurring a sub-image that has the
// cascade's reach as margin gives, away from that margin, exactly the values of the whole.
// Holds scratch rows between calls; one object per thread.
class BoxBlur {
public:
    // pixels: width·height samples, row by row. A size that does not match is ignored.
    void Blur(std::span<std::uint8_t> pixels, int width, int height, const BoxCascade& cascade);

private:
    void BlurRows(std::uint8_t* pixels, int width, int height, const BoxCascade& cascade);
    void BlurColumns(std::uint8_t* pixels, int width, int height, const BoxCascade& cascade);

    std::vector<std::uint8_t> m_rowA;
    std::vector<std::uint8_t> m_rowB;
    std::vector<std::uint8_t> m_image;
    std::vector<std::uint32_t> m_sums;
};

}  // namespace colorwood::glow
