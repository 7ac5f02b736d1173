/*
 * Holds an image as a row-by-row array of 8-bit color texels and reads it by texel index or by
 * texture coordinate. Coordinates go through ToFixed into 1/256 texel steps and through Reduce
 * into valid indices, so sampling works on integers from there on. Pixel writes leave m_version as
 * it is; Apply advances it once for a batch of writes. Reading pixels back depends on m_readable,
 * which the samplers do not consult.
 */
#include "platform/render/Texture2D.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace engine::render {

using core::Color;
using core::Color32;
using core::Log;

namespace {

bool ValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= Texture2D::kMaxSize && height <= Texture2D::kMaxSize;
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Texture coordinate scaled to texels in 1/256 steps. Non-finite or absurd coordinates are
// pinned so the integer conversion below stays defined.
std::int64_t ToFixed(float coordinate, int size, double offset) {
    // Written with comparisons: NaN fails both tests below and lands on 0.
    double t = 0.0;
    if (coordinate >= -1.0e6f && coordinate <= 1.0e6f) t = coordinate;
    else if (coordinate > 1.0e6f) t = 1.0e6;
    else if (coordinate < -1.0e6f) t = -1.0e6;
    // Floor by truncation and correction: std::floor is a library call on baseline x86-64.
    const double scaled = t * size * 256.0 + offset;
    const auto truncated = static_cast<std::int64_t>(scaled);
    // Truncation rounds toward zero: -0.25 becomes 0, which is above it, so 1 is taken off to give
    // -1; 2.75 becomes 2 and stays.
    return truncated - (scaled < static_cast<double>(truncated) ? 1 : 0);
}

// A texel index brought into 0..size-1 by clamping or wrapping.
int Reduce(std::int64_t i, int size, TextureWrapMode mode) {
    // In C++ the remainder keeps the sign of i, so size is added and the remainder taken again:
    // for size 4, -1 gives -1, then 3, then 3, and 5 gives 1, 5, 1.
    if (mode == TextureWrapMode::Repeat) return static_cast<int>(((i % size) + size) % size);
    return static_cast<int>(i < 0 ? 0 : (i >= size ? size - 1 : i));
}

}  // namespace

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

// Drops the old contents even when the size stays the same. An invalid size leaves a 0x0 texture
// rather than the former one, and m_version advances in either case.
void Texture2D::Reinitialize(int width, int height) {
    if (!ValidSize(width, height)) {
        Log::Error("Texture2D: invalid size " + SizeText(width, height) +
                   ", the texture is empty");
        width = 0;
        height = 0;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32{});
    ++m_version;
}

// Needs m_width > 0, as the remainder divides by it; GetPixel32 returns early for an empty texture
// before calling.
int Texture2D::WrapX(int x) const {
    if (wrapMode == TextureWrapMode::Repeat) return ((x % m_width) + m_width) % m_width;
    return x < 0 ? 0 : (x >= m_width ? m_width - 1 : x);
}

int Texture2D::WrapY(int y) const {
    if (wrapMode == TextureWrapMode::Repeat) return ((y % m_height) + m_height) % m_height;
    return y < 0 ? 0 : (y >= m_height ? m_height - 1 : y);
}

bool Texture2D::CheckReadable() const {
    if (m_readable) return true;
    Log::Error("Texture '" + name + "' is not readable");
    return false;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (IsEmpty() || !CheckReadable()) return {};
    return m_pixels[static_cast<std::size_t>(WrapX(x)) +
                    static_cast<std::size_t>(WrapY(y)) * static_cast<std::size_t>(m_width)];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

// Coordinates outside the texture are ignored here, while GetPixel32 wraps or clamps them by
// wrapMode.
void Texture2D::SetPixel32(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(x) +
             static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)] = color;
}

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, Color32::FromColor(color)); }

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable()) return {};
    return m_pixels;
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != m_pixels.size()) {
        Log::Error("Texture2D::SetPixels32: " + std::to_string(pixels.size()) +
                   " pixels given for a " + SizeText(m_width, m_height) + " texture");
        return;
    }
    std::copy(pixels.begin(), pixels.end(), m_pixels.begin());
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight,
                            std::span<const Color32> pixels) {
    const RectInt block{x, y, blockWidth, blockHeight};
    const bool inside = !block.IsEmpty() && x >= 0 && y >= 0 && block.xMax() <= m_width &&
                        block.yMax() <= m_height;
    if (!inside || pixels.size() != static_cast<std::size_t>(blockWidth) *
                                        static_cast<std::size_t>(blockHeight)) {
        Log::Error("Texture2D::SetPixels32: block " + std::to_string(x) + "," + std::to_string(y) +
                   " " + SizeText(blockWidth, blockHeight) + " with " +
                   std::to_string(pixels.size()) + " pixels does not fit a " +
                   SizeText(m_width, m_height) + " texture");
        return;
    }
    for (int row = 0; row < blockHeight; ++row) {
        // The block's rows are packed without gaps while the texture's are m_width apart. For a
        // 2x2 block at 1,3 in a texture 8 wide, row 1 is read from index 2 and written from (3 +
        // 1) * 8 + 1 = 33.
        const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(row) * blockWidth;
        std::copy(from, from + blockWidth,
                  m_pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * m_width + x);
    }
}

void Texture2D::Fill(Color32 color) { std::fill(m_pixels.begin(), m_pixels.end(), color); }

// Once readability is given up, GetPixel32, GetPixels32 and ReadPixels stop at CheckReadable, but
// sampling keeps working, as the pixels are not freed.
void Texture2D::Apply(bool makeNoLongerReadable) {
    if (makeNoLongerReadable) m_readable = false;
    ++m_version;
}

void Texture2D::ReadPixels(const RenderTexture& source, RectInt rect, int destX, int destY) {
    if (!CheckReadable()) return;
    const Texture2D& from = source.ColorBuffer();
    const RectInt bounds{0, 0, from.width(), from.height()};
    const RectInt clipped = RectInt::Intersect(rect, bounds);
    // Reaching outside is logged but not refused: the part inside the render target is still
    // copied.
    if (clipped != rect) {
        Log::Error("ReadPixels: rectangle " + std::to_string(rect.x) + "," +
                   std::to_string(rect.y) + " " + SizeText(rect.width, rect.height) +
                   " reaches outside the " + SizeText(from.width(), from.height()) +
                   " render target");
    }
    // Pixels land at the same offset from (destX, destY) as they had from the rectangle's corner.
    for (int y = clipped.y; y < clipped.yMax(); ++y) {
        const int ty = destY + (y - rect.y);
        if (ty < 0 || ty >= m_height) continue;
        for (int x = clipped.x; x < clipped.xMax(); ++x) {
            // Measured from rect.x, not clipped.x: with rect.x = -2 and destX = 10, source column
            // 0 lands in column 12. Columns that miss this texture are skipped.
            const int tx = destX + (x - rect.x);
            if (tx < 0 || tx >= m_width) continue;
            m_pixels[static_cast<std::size_t>(tx) + static_cast<std::size_t>(ty) * m_width] =
                from.m_pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * from.m_width];
        }
    }
}

void Texture2D::ReadPixels(RectInt rect, int destX, int destY) {
    // The local pointer keeps the active target alive through the copy.
    const std::shared_ptr<RenderTexture> active = RenderTexture::active();
    ReadPixels(active ? *active : Screen::Framebuffer(), rect, destX, destY);
}

Color32 Texture2D::SamplePoint(float u, float v) const {
    if (IsEmpty()) return {};
    // At u = 1 a texture 4 wide gives 1024 >> 8 = 4, one past the end: clamping takes column 3,
    // Repeat column 0.
    const int x = Reduce(ToFixed(u, m_width, 0.0) >> 8, m_width, wrapMode);
    const int y = Reduce(ToFixed(v, m_height, 0.0) >> 8, m_height, wrapMode);
    return m_pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * m_width];
}

Color32 Texture2D::SampleBilinear(float u, float v) const {
    if (IsEmpty()) return {};
    // Texel centres sit at (i + 0.5) / size; the weights are the 8-bit fraction past a centre.
    const std::int64_t fx = ToFixed(u, m_width, -128.0);
    const std::int64_t fy = ToFixed(v, m_height, -128.0);
    const std::int64_t ix = fx >> 8;  // arithmetic shift: floor for negatives too
    const std::int64_t iy = fy >> 8;
    const int wx = static_cast<int>(fx & 255);
    const int wy = static_cast<int>(fy & 255);
    const int x0 = Reduce(ix, m_width, wrapMode);
    const int x1 = Reduce(ix + 1, m_width, wrapMode);
    const int y0 = Reduce(iy, m_height, wrapMode);
    const int y1 = Reduce(iy + 1, m_height, wrapMode);
    const Color32 c00 = m_pixels[static_cast<std::size_t>(x0) + static_cast<std::size_t>(y0) * m_width];
    const Color32 c10 = m_pixels[static_cast<std::size_t>(x1) + static_cast<std::size_t>(y0) * m_width];
    const Color32 c01 = m_pixels[static_cast<std::size_t>(x0) + static_cast<std::size_t>(y1) * m_width];
    const Color32 c11 = m_pixels[static_cast<std::size_t>(x1) + static_cast<std::size_t>(y1) * m_width];
    // The four weights add up to 256 * 256 = 65536, so the shift by 16 in mix restores the 0..255
    // range. For wx = 64 and wy = 128 they are 24576, 8192, 24576 and 8192.
    const int w00 = (256 - wx) * (256 - wy);
    const int w10 = wx * (256 - wy);
    const int w01 = (256 - wx) * wy;
    const int w11 = wx * wy;
    auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
        return static_cast<std::uint8_t>((a * w00 + b * w10 + c * w01 + d * w11 + 32768) >> 16);
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g),
            mix(c00.b, c10.b, c01.b, c11.b), mix(c00.a, c10.a, c01.a, c11.a)};
}

Color32 Texture2D::Sample(float u, float v) const {
    return filterMode == FilterMode::Point ? SamplePoint(u, v) : SampleBilinear(u, v);
}

const std::shared_ptr<Texture2D>& Texture2D::WhiteTexture() {
    // Made on the first call and shared by every caller, so writing to it would change what all of
    // them sample. As its texels are equal, bilinear mixing gives white too: (255 * 65536 + 32768)
    // >> 16 = 255.
    static const std::shared_ptr<Texture2D> white = [] {
        auto texture = std::make_shared<Texture2D>(4, 4);
        texture->name = "white";
        texture->Fill({255, 255, 255, 255});
        return texture;
    }();
    return white;
}

}  // namespace engine::render
