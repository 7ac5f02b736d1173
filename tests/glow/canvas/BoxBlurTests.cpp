/*
 * Checks the box cascade that stands in for a Gaussian blur, and BoxBlur, which applies it to
 * 8-bit images in place. ForSigma turns a sigma into box radii, and Blur takes these with the
 * image and its size. Results are held against a directly summed Gaussian, against their own
 * mirror images, and against a blur of a cropped part. Since Blur overwrites its input, a
 * reference or crop has to be taken before the call.
 */
#include "glow/canvas/BoxBlur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace colorwood::glow {
namespace {

using Image = std::vector<std::uint8_t>;

// A plain Gaussian blur by direct summation (zero beyond the edges), the reference the box
// cascade approximates.
std::vector<double> ReferenceGaussian(const Image& in, int w, int h, double sigma) {
    // Past four sigmas the weight is under 0.04 percent of the peak, so the kernel stops there.
    // Sigma 3 gives a reach of 12 and 25 entries.
    const int reach = static_cast<int>(std::ceil(4.0 * sigma));
    std::vector<double> kernel(2 * reach + 1);
    double total = 0.0;
    for (int i = -reach; i <= reach; ++i) {
        kernel[i + reach] = std::exp(-0.5 * i * i / (sigma * sigma));
        total += kernel[i + reach];
    }
    for (double& k : kernel) k /= total;
    // A Gaussian splits into a pass along rows and one along columns. Keeping the values between
    // them in double spares the reference any 8-bit rounding.
    std::vector<double> rows(in.size(), 0.0), out(in.size(), 0.0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int i = -reach; i <= reach; ++i) {
                // The weights are not rescaled at the border, so bright areas darken towards it.
                if (x + i >= 0 && x + i < w) sum += kernel[i + reach] * in[y * w + x + i];
            }
            rows[y * w + x] = sum;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int i = -reach; i <= reach; ++i) {
                if (y + i >= 0 && y + i < h) sum += kernel[i + reach] * rows[(y + i) * w + x];
            }
            out[y * w + x] = sum;
        }
    }
    return out;
}

// A stroke-like mask: a filled disc and a thick bar.
Image StrokeMask(int w, int h) {
    // At size 96 the disc is centred on (28.8, 48) with radius 11.52, and the bar covers x 53 to
    // 81 and y 43 to 53.
    Image mask(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = x - w * 0.3, dy = y - h * 0.5;
            const bool disc = dx * dx + dy * dy < (w * 0.12) * (w * 0.12);
            const bool bar = x > w * 0.55 && x < w * 0.85 && std::abs(y - h / 2) < h / 16;
            if (disc || bar) mask[y * w + x] = 255;
        }
    }
    return mask;
}

TEST(BoxCascadeTest, ItsSigmaIsCloseToTheOneAskedFor) {
    for (float sigma : {1.0f, 3.0f, 7.5f, 12.0f, 40.0f}) {
        const BoxCascade cascade = BoxCascade::ForSigma(sigma);
        // Box widths move in whole steps, so the match is not exact. The allowance is 0.2 up to a
        // sigma of about 3.3 and 6 percent above that, such as 2.4 for 40.
        EXPECT_NEAR(cascade.Sigma(), sigma, std::max(0.2f, sigma * 0.06f)) << "sigma " << sigma;
        // The widths differ by at most one step of two, widest last.
        EXPECT_LE(cascade.radii[0], cascade.radii[2]) << "sigma " << sigma;
        EXPECT_LE(cascade.radii[2] - cascade.radii[0], 1) << "sigma " << sigma;
    }
}

TEST(BoxCascadeTest, BadSigmasGiveNoBlurOrTheLimit) {
    // NaN is listed because it compares false with any number, so a plain test for too small a
    // sigma would let it through.
    for (float sigma : {std::nanf(""), -3.0f, 0.0f, 0.1f}) {
        EXPECT_EQ(BoxCascade::ForSigma(sigma).Reach(), 0) << sigma;
    }
    EXPECT_EQ(BoxCascade::ForSigma(1e9f).Reach(),
              BoxCascade::ForSigma(BoxCascade::kMaxSigma).Reach());
}

TEST(BoxBlurTest, AnImpulseSpreadsSymmetricallyFallsOffAndEndsAtTheReach) {
    const int w = 61, h = 61, c = 30;
    Image image(w * h, 0);
    image[c * w + c] = 255;
    // A bright impulse so the 8-bit passes keep detail: a 3x3 block.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) image[(c + dy) * w + c + dx] = 255;
    const BoxCascade cascade = BoxCascade::ForSigma(3.0f);
    BoxBlur blur;
    blur.Blur(image, w, h, cascade);
    const int reach = cascade.Reach() + 1;  // the 3x3 block reaches one further
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = image[y * w + x];
            EXPECT_EQ(v, image[y * w + (w - 1 - x)]) << x << "," << y;
            EXPECT_EQ(v, image[(h - 1 - y) * w + x]) << x << "," << y;
            if (std::abs(x - c) > reach || std::abs(y - c) > reach) {
                EXPECT_EQ(v, 0) << x << "," << y;
            }
        }
    }
    for (int x = c; x + 1 < w; ++x) EXPECT_GE(image[c * w + x], image[c * w + x + 1]) << x;
    // A flat image would pass the check above, so this asks for a real drop two sigmas from the
    // centre.
    EXPECT_GT(image[c * w + c], image[c * w + c + 6]);
}

// The accuracy the halo relies on: within a few percent of a true Gaussian of the same sigma.
TEST(BoxBlurTest, StaysCloseToAGaussianOfTheSameSigma) {
    struct Case {
        float sigma;
        int size;
        double bound;  // largest difference allowed, in 8-bit levels
    };
    for (const Case& c : {Case{3.0f, 96, 8.0}, Case{12.0f, 192, 8.0}}) {
        Image mask = StrokeMask(c.size, c.size);
        const std::vector<double> reference = ReferenceGaussian(mask, c.size, c.size, c.sigma);
        BoxBlur blur;
        blur.Blur(mask, c.size, c.size, BoxCascade::ForSigma(c.sigma));
        double worst = 0.0;
        for (std::size_t i = 0; i < mask.size(); ++i) {
            worst = std::max(worst, std::abs(mask[i] - reference[i]));
        }
        EXPECT_LE(worst, c.bound) << "sigma " << c.sigma;
        RecordProperty("worst_sigma_" + std::to_string(static_cast<int>(c.sigma)),
                       std::to_string(worst));
    }
}

TEST(BoxBlurTest, AnInnerBlockOfACroppedImageMatchesTheWholeImage) {
    // Each run gets a new image. A failure prints the seed, and putting that number here makes the
    // same image again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const int w = 80, h = 70;
    Image whole(w * h);
    for (auto& v : whole) v = static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 256 : 0);
    const BoxCascade cascade = BoxCascade::ForSigma(4.0f);
    // A pixel at least this far from the crop's edge draws only on pixels inside the crop, so it
    // must match exactly. The margin has to stay below 18, or the 35 rows leave nothing to
    // compare.
    const int margin = cascade.Reach();
    const int x0 = 20, y0 = 15, cw = 40, ch = 35;
    Image crop(cw * ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) crop[y * cw + x] = whole[(y0 + y) * w + x0 + x];
    BoxBlur blur;
    blur.Blur(whole, w, h, cascade);
    blur.Blur(crop, cw, ch, cascade);
    for (int y = margin; y < ch - margin; ++y) {
        for (int x = margin; x < cw - margin; ++x) {
            ASSERT_EQ(crop[y * cw + x], whole[(y0 + y) * w + x0 + x]) << x << "," << y;
        }
    }
}

TEST(BoxBlurTest, AWrongSizeLeavesThePixelsAlone) {
    // The parentheses make ten pixels of value 200. A 4 x 4 image needs sixteen, so blurring it
    // would run past the end of the vector.
    Image image(10, 200);
    BoxBlur blur;
    blur.Blur(image, 4, 4, BoxCascade::ForSigma(2.0f));
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t v) { return v == 200; }));
}

}  // namespace
}  // namespace colorwood::glow
