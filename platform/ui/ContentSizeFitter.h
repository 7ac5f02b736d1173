#pragma once

#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

// Sizes its object to its own layout size on each axis (the preferred or minimum size that the
// layout group or graphic on it reports), for example a scroll view's content that grows with
// the cells of its grid. Anchors are kept; the size changes around the pivot.
class ContentSizeFitter : public UIBehaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() : UIBehaviour(kFitter) {}

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void RunLayout(bool force) override;
};

}  // namespace engine::ui
