/*
 * Converts between a box given by corner and size and inclusive pixel bounds. FromBox, Width and
 * Height share the same wrapping helpers, so the size read back equals the size put in, even at
 * the integer limits.
 */
#include "color_by_number/Shape.h"

namespace colorwood::bynumber {
namespace {

// Two's-complement wrap-around on 32 bits, the arithmetic level files were designed with;
// going through unsigned keeps hostile values such as x = INT32_MAX free of overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

}  // namespace

Shape::ShapeBounds::ShapeBounds(std::int32_t minX_, std::int32_t minY_, std::int32_t maxX_,
                                std::int32_t maxY_)
    : minX(minX_), maxX(maxX_), minY(minY_), maxY(maxY_) {}

Shape::ShapeBounds Shape::ShapeBounds::FromBox(std::int32_t x, std::int32_t y, std::int32_t width,
                                               std::int32_t height) {
    // x = 10 with width 5 gives maxX = 14. Width 0 gives maxX = 9, below minX, and Width() returns
    // 0 again. x = INT32_MAX with width 2 wraps maxX to INT32_MIN, yet Width() is still 2.
    return ShapeBounds(x, y, WrapSub(WrapAdd(x, width), 1), WrapSub(WrapAdd(y, height), 1));
}

std::int32_t Shape::ShapeBounds::Width() const { return WrapAdd(WrapSub(maxX, minX), 1); }

std::int32_t Shape::ShapeBounds::Height() const { return WrapAdd(WrapSub(maxY, minY), 1); }

std::string Shape::ShapeBounds::toString() const {
    return "minX = " + std::to_string(minX) + " maxX = " + std::to_string(maxX) +
           " \n minY = " + std::to_string(minY) + " maxY = " + std::to_string(maxY) +
           " \n Width = " + std::to_string(Width()) + " Height = " + std::to_string(Height()) +
           "  ";
}

}  // namespace colorwood::bynumber
