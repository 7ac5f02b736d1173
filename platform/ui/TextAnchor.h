#pragma once

namespace engine::ui {

// Where a block sits inside a rectangle: vertically upper / middle / lower, horizontally left /
// center / right. A text's lines and a layout group's children are aligned by it.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace engine::ui
