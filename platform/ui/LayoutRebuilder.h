#pragma once

namespace engine::ui {

class RectTransform;

// Layout rebuilding on demand. Layouts are otherwise rebuilt by the canvas before it draws, when
// they are dirty: a child added, removed, activated or resized, a setting changed, or marked here.
class LayoutRebuilder {
public:
    // Runs every layout component on rect's object and below it now, dirty or not, so positions
    // and sizes can be read at once.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Marks the layout groups and fitters on rect's object and its parents dirty (a child's
    // preferred size changed).
    static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace engine::ui
