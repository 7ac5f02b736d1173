#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RectInt.h"

namespace engine::render {

class RenderTexture;

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

// A CPU texture of 8-bit RGBA pixels: the pictures, stickers, patterns and line art of the app,
// and the color buffer of every render target. Pixel (x, y) is at index x + y * width, row 0
// the bottom row. The software rasterizer samples these pixels directly, so a texture is always
// drawable; Apply marks a new version so that a backend presenting it knows to upload again.
// Shared with std::shared_ptr between materials, images and render targets. Main thread only.
class Texture2D {
public:
    // Largest width or height accepted, the same limit as the image decoders.
    static constexpr int kMaxSize = 16384;

    // A width x height texture, every pixel transparent black. A size <= 0 or over kMaxSize is
    // logged and gives an empty 0x0 texture, which samples as transparent black.
    Texture2D(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    // Whether the CPU may read the pixels; see Apply.
    bool isReadable() const { return m_readable; }

    // The pixel at (x, y); coordinates outside are clamped or wrapped by wrapMode.
    // Transparent black for an empty or unreadable texture (the latter is logged).
    core::Color GetPixel(int x, int y) const;
    core::Color32 GetPixel32(int x, int y) const;
    // Sets one pixel; coordinates outside the texture are ignored.
    void SetPixel(int x, int y, core::Color color);
    void SetPixel32(int x, int y, core::Color32 color);

    // All pixels, bottom row first. Empty (and logged) when the texture is not readable.
    std::vector<core::Color32> GetPixels32() const;
    // Replaces all pixels; pixels.size() must be width * height, otherwise it is logged and
    // nothing changes.
    void SetPixels32(std::span<const core::Color32> pixels);
    // Replaces the block (x, y, blockWidth, blockHeight); pixels holds the block row by row,
    // bottom row first. A block outside the texture or a wrong count is logged and ignored.
    void SetPixels32(int x, int y, int blockWidth, int blockHeight,
                     std::span<const core::Color32> pixels);
    // Fills every pixel with one color.
    void Fill(core::Color32 color);

    // Direct access for code that processes whole images (flood fill, encoders, presenters).
    std::span<core::Color32> Pixels() { return m_pixels; }
    std::span<const core::Color32> Pixels() const { return m_pixels; }

    // Publishes the pixel changes: bumps Version(). With makeNoLongerReadable the CPU copy may no
    // longer be read (GetPixel/GetPixels32/ReadPixels into it log an error), as for a texture
    // handed to the graphics device only; drawing with it still works.
    void Apply(bool makeNoLongerReadable = false);
    // Increases on Apply and whenever a render target draws into this texture.
    std::uint64_t Version() const { return m_version; }
    void MarkChanged() { ++m_version; }

    // Changes the size; all pixels become transparent black. Same limits as the constructor.
    void Reinitialize(int width, int height);

    // Copies the pixels of `source` in `rect` (clipped to the source) into this texture with
    // the block's bottom-left pixel at (destX, destY) (clipped to this texture). A rectangle
    // that reaches outside the source is logged. With no source given, reads the active render
    // target, or the screen's frame when none is active.
    void ReadPixels(const RenderTexture& source, RectInt rect, int destX, int destY);
    void ReadPixels(RectInt rect, int destX, int destY);

    // Samples at texture coordinates (u, v), (0, 0) the bottom-left corner of the bottom-left
    // pixel and (1, 1) the top-right corner, with filterMode and wrapMode. Integer arithmetic
    // after the coordinate is placed, so results are the same on every machine.
    core::Color32 Sample(float u, float v) const;
    core::Color32 SamplePoint(float u, float v) const;
    core::Color32 SampleBilinear(float u, float v) const;
    core::Color GetPixelBilinear(float u, float v) const { return SampleBilinear(u, v).ToColor(); }

    // The engine's shared 4x4 opaque white texture (used where a material has no texture).
    static const std::shared_ptr<Texture2D>& WhiteTexture();

private:
    int WrapX(int x) const;
    int WrapY(int y) const;
    bool CheckReadable() const;

    int m_width = 0;
    int m_height = 0;
    bool m_readable = true;
    std::uint64_t m_version = 0;
    std::vector<core::Color32> m_pixels;
};

}  // namespace engine::render
