#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace colorwood {

// The alpha bytes of round brush stamps (an opaque paint in a whole region: the brush's own
// coverage), kept for the stamps of a stroke. Stamps are placed on eighths of a pixel, so a
// stamp of a whole number of pixels has one of 64 shapes whatever its position: worked out the
// first time it is met, with the same float operations the paint shader does at each pixel
// centre, and kept while the stamp's size stays. Other sizes (fractions of a pixel, or sides
// over kMostKept) are worked out for every stamp. Main thread only.
class StampShapes {
public:
    static constexpr int kMostKept = 160;
    static constexpr std::size_t kPad = 4;

    // A stamp's corner placed on the nearest eighth of a pixel.
    static float Snap(float corner);

    // The picture pixels whose centres lie in the square [x0, x0 + size) x [y0, y0 + size):
    // columns [left, right) of rows [bottom, top).
    struct Square {
        int left = 0;
        int bottom = 0;
        int right = 0;
        int top = 0;
    };
    static Square PixelsOf(float x0, float y0, float size);

    // The columns [first, end) of a row whose alpha is not 0 (first == end: none).
    struct Span {
        int first = 0;
        int end = 0;
    };
    // One stamp's shape: its square's picture pixels from (left, bottom), columns × rows of
    // them, the alpha bytes row by row (stride bytes apart, each row between kPad bytes of 0
    // on either side) and every row's span.
    struct Shape {
        int left = 0;
        int bottom = 0;
        int columns = 0;
        int rows = 0;
        std::size_t stride = 0;
        const std::uint8_t* alpha = nullptr;
        const Span* spans = nullptr;
    };

    // The shape of the stamp of side `size` whose square's lower-left corner is at (x0, y0),
    // both snapped, each within 2^20 pixels of the picture's origin. Valid until the next call.
    Shape Get(float x0, float y0, float size);

private:
    void Work(float x0, float y0, float size, const Shape& shape, std::uint8_t* alpha, Span* spans);

    float m_size = 0.0f;  // of the kept shapes; 0 when none are kept
    std::vector<bool> m_known;
    std::vector<std::uint8_t> m_alpha;
    std::vector<Span> m_spans;
    std::vector<float> m_across;
};

}  // namespace colorwood
