#pragma once

namespace engine::ui {

// What a component says about the size its object would like inside a layout group, canvas
// units. Negative values mean "no opinion". Among an object's elements the highest
// layoutPriority with an opinion wins, and the largest value among equals.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called before the horizontal values are read, then before the vertical ones (the vertical
    // ones may depend on the width the layout gave).
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1.0f; }
    virtual float preferredWidth() const { return -1.0f; }
    virtual float flexibleWidth() const { return -1.0f; }
    virtual float minHeight() const { return -1.0f; }
    virtual float preferredHeight() const { return -1.0f; }
    virtual float flexibleHeight() const { return -1.0f; }
    virtual int layoutPriority() const { return 0; }
};

// An element a layout group leaves alone (ignoreLayout) or not.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine::ui
