#pragma once

#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

class RectTransform;

// Clips everything below its object to its rectangle (the axis-aligned box around its world
// corners). Pointer ray tests outside the rectangle miss the clipped children too. With
// showMaskGraphic false the graphic on the mask's own object is not drawn (it still takes touches).
class Mask : public UIBehaviour {
public:
    Mask() : UIBehaviour(kMask) {}

    bool showMaskGraphic = true;

    RectTransform* rectTransform() const;
};

// The same rectangle clip under the other familiar name.
using RectMask2D = Mask;

}  // namespace engine::ui
