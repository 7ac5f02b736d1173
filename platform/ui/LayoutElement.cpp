/*
 * Holds explicit layout sizes for an object and resolves the sizes a layout group reads from it.
 * Changing a value, or enabling or disabling the component, requests a rebuild for the object's
 * rectangle. Reading walks the object's components, lets each enabled layout element refresh its
 * inputs for the axis, and combines the answers by priority. Minimum, preferred and flexible size
 * are resolved separately, so they can come from different components.
 */
#include "platform/ui/LayoutElement.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void LayoutElement::MarkDirty() {
    // Without a RectTransform there is nothing to lay out, and the call does nothing.
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    m_ignoreLayout = ignore;
    MarkDirty();
}
void LayoutElement::SetMinWidth(float value) {
    m_minWidth = value;
    MarkDirty();
}
void LayoutElement::SetPreferredWidth(float value) {
    m_preferredWidth = value;
    MarkDirty();
}
void LayoutElement::SetFlexibleWidth(float value) {
    m_flexibleWidth = value;
    MarkDirty();
}
void LayoutElement::SetMinHeight(float value) {
    m_minHeight = value;
    MarkDirty();
}
void LayoutElement::SetPreferredHeight(float value) {
    m_preferredHeight = value;
    MarkDirty();
}
void LayoutElement::SetFlexibleHeight(float value) {
    m_flexibleHeight = value;
    MarkDirty();
}
void LayoutElement::SetLayoutPriority(int value) {
    m_layoutPriority = value;
    MarkDirty();
}

namespace {

enum class Property { Min, Preferred, Flexible };

bool IsLive(const core::Component* c) { return c->enabled(); }

// The value of the highest-priority elements that have one (the largest among them), else 0.
float Read(const RectTransform* rect, int axis, Property property) {
    if (rect == nullptr || rect->gameObject() == nullptr) return 0.0f;
    const core::GameObject* object = rect->gameObject();
    float best = 0.0f;
    // Starts far below ordinary priorities, so the first usable value is taken even when its
    // priority is negative.
    int bestPriority = -2147483647;
    for (int i = 0; i < object->componentCount(); ++i) {
        core::Component* c = object->GetComponentAt(i);
        auto* element = dynamic_cast<ILayoutElement*>(c);
        if (element == nullptr || !IsLive(c)) continue;
        // Inputs are refreshed before the values are read, and again on each read. Implementations
        // must therefore give the same result when called repeatedly.
        if (axis == 0) {
            element->CalculateLayoutInputHorizontal();
        } else {
            element->CalculateLayoutInputVertical();
        }
        float value = -1.0f;
        switch (property) {
            case Property::Min: value = axis == 0 ? element->minWidth() : element->minHeight(); break;
            case Property::Preferred:
                value = axis == 0 ? element->preferredWidth() : element->preferredHeight();
                break;
            case Property::Flexible:
                value = axis == 0 ? element->flexibleWidth() : element->flexibleHeight();
                break;
        }
        // Written as a negation so that NaN is rejected along with negative, unset values. A value
        // of 0 is a real opinion and can win.
        if (!(value >= 0.0f)) continue;
        const int priority = element->layoutPriority();
        // A LayoutElement at priority 1 preferring 50 beats an Image at priority 0 preferring 256.
        // If its preferred size is left at -1, it was skipped above and 256 is used.
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return Read(rect, axis, Property::Min);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    // The two reads may be won by different elements: a minimum of 80 from one and a preferred
    // size of 50 from another give 80.
    return std::max(Read(rect, axis, Property::Min), Read(rect, axis, Property::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return Read(rect, axis, Property::Flexible);
}

bool LayoutUtility::IsIgnored(const RectTransform* rect) {
    if (rect == nullptr || rect->gameObject() == nullptr) return false;
    const core::GameObject* object = rect->gameObject();
    for (int i = 0; i < object->componentCount(); ++i) {
        core::Component* c = object->GetComponentAt(i);
        auto* ignorer = dynamic_cast<ILayoutIgnorer*>(c);
        // One enabled component asking to be ignored is enough, whatever the others say and
        // regardless of priority. Disabling that component brings the object back into the layout.
        if (ignorer != nullptr && c->enabled() && ignorer->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace engine::ui
