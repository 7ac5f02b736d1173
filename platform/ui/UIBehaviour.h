#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine::ui {

// The base of the toolkit's components: a Component that learns when its RectTransform changes
// size and that tells the canvas walk what it is without a chain of dynamic casts.
class UIBehaviour : public core::Component {
public:
    // What a UI component is, as bits, so one pass over an object's components finds them all.
    enum Kind : std::uint32_t {
        kGraphic = 1u << 0,
        kCanvasGroup = 1u << 1,
        kMask = 1u << 2,
        kLayoutGroup = 1u << 3,
        kFitter = 1u << 4,  // aspect-ratio and content-size fitters
        kCanvas = 1u << 5,
    };

    std::uint32_t uiKind() const { return m_uiKind; }

    // Called by the RectTransform on the same object when its rectangle (size or pivot) changed.
    virtual void OnRectTransformDimensionsChange() {}
    // Layout components (kind kFitter or kLayoutGroup) size this object or place its children
    // here, when something they depend on changed or always with force. The canvas walk calls
    // fitters before it visits the object and layout groups before it visits the children.
    virtual void RunLayout(bool force) { (void)force; }
    // Asks a layout component to run again at the next walk.
    void SetLayoutDirtyFlag() { m_layoutDirty = true; }

protected:
    // Set by SetLayoutDirtyFlag; layout components clear it when they run.
    bool m_layoutDirty = true;

    explicit UIBehaviour(std::uint32_t kind = 0) : m_uiKind(kind) {}

private:
    std::uint32_t m_uiKind;
};

}  // namespace engine::ui
