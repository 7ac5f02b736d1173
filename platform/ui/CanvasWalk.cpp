/*
 * Walks a canvas hierarchy depth first, running layouts and handing graphics to a visitor in
 * drawing order. At each object, fitters run first, then the world matrix, group settings and mask
 * are worked out, the graphics are visited, and layout groups run last before the descent.
 * CanvasWalkState is passed by value, so what an object adds reaches its descendants but not its
 * siblings.
 */
#include "platform/ui/CanvasWalk.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIBehaviour.h"

namespace engine::ui {

namespace {

core::Rect Intersect(core::Rect a, core::Rect b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet get zero size, not a negative one: x spans 0..10 and 15..20 give
    // x0 = 15, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(core::GameObject& object, const core::Matrix4x4& parentWorld, CanvasWalkState state,
           CanvasVisitor* visitor, bool forceLayout) {
    // One pass over the components finds the UI ones; the transform is always first.
    std::uint32_t kinds = 0;
    const int count = object.componentCount();
    for (int i = 1; i < count; ++i) {
        auto* ui = dynamic_cast<UIBehaviour*>(object.GetComponentAt(i));
        if (ui == nullptr || !ui->enabled()) continue;
        // Collects the kinds of the enabled components, so the later loops are skipped on objects
        // that have none of that kind.
        kinds |= ui->uiKind();
        if (ui->uiKind() & UIBehaviour::kFitter) ui->RunLayout(forceLayout);
    }

    // Must follow the fitters, which can resize or move this object's rectangle.
    state.world = parentWorld * object.transform()->LocalMatrix();
    if (kinds & UIBehaviour::kCanvasGroup) {
        for (int i = 1; i < count; ++i) {
            auto* group = dynamic_cast<CanvasGroup*>(object.GetComponentAt(i));
            if (group == nullptr || !group->enabled()) continue;
            if (group->ignoreParentGroups) {
                // Replaces what was inherited: under a parent alpha of 0.5, a group at 0.8 yields
                // 0.8 here and 0.4 in the other branch.
                state.alpha = group->alpha();
                state.interactable = group->interactable;
                state.blocksRaycasts = group->blocksRaycasts;
            } else {
                state.alpha *= group->alpha();
                state.interactable = state.interactable && group->interactable;
                state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            }
        }
    }

    const Mask* mask = nullptr;
    if (kinds & UIBehaviour::kMask) {
        for (int i = 1; i < count && mask == nullptr; ++i) {
            auto* m = dynamic_cast<Mask*>(object.GetComponentAt(i));
            // The first enabled mask is the one that counts.
            if (m != nullptr && m->enabled()) mask = m;
        }
    }
    if (visitor != nullptr && (kinds & UIBehaviour::kGraphic)) {
        const bool hidden = mask != nullptr && !mask->showMaskGraphic;
        for (int i = 1; i < count; ++i) {
            auto* ui = dynamic_cast<UIBehaviour*>(object.GetComponentAt(i));
            if (ui == nullptr || !ui->enabled() || !(ui->uiKind() & UIBehaviour::kGraphic)) continue;
            visitor->VisitGraphic(static_cast<Graphic&>(*ui), state, hidden);
        }
    }
    // Applied after the object's own graphics were visited, so a mask clips its descendants but
    // not itself. Nested masks can only shrink the clip, and one without a RectTransform leaves it
    // unchanged.
    if (mask != nullptr) {
        core::Rect box;
        if (WorldBoxOf(object, state.world, box)) {
            state.clip = state.clipped ? Intersect(state.clip, box) : box;
            state.clipped = true;
        }
    }
    // Runs before the descent, so children are visited with the positions and sizes the group has
    // just given them.
    if (kinds & UIBehaviour::kLayoutGroup) {
        for (int i = 1; i < count; ++i) {
            auto* ui = dynamic_cast<UIBehaviour*>(object.GetComponentAt(i));
            if (ui != nullptr && ui->enabled() && (ui->uiKind() & UIBehaviour::kLayoutGroup)) {
                ui->RunLayout(forceLayout);
            }
        }
    }
    for (int i = 0; i < object.childCount(); ++i) {
        core::GameObject* child = object.GetChild(i);
        if (child->activeSelf()) Visit(*child, state.world, state, visitor, forceLayout);
    }
}

}  // namespace

bool WorldBoxOf(const core::GameObject& object, const core::Matrix4x4& world, core::Rect& box) {
    const auto* rt = dynamic_cast<const RectTransform*>(object.transform());
    if (rt == nullptr) return false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    // All four corners are needed because rotation or negative scale can make any of them the
    // extreme; the result is the axis-aligned box around them.
    for (const core::Vector3& corner : rt->GetLocalCorners()) {
        const core::Vector3 w = world.MultiplyPoint(corner);
        if (first) {
            x0 = x1 = w.x;
            y0 = y1 = w.y;
            first = false;
        }
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
        y0 = std::min(y0, w.y);
        y1 = std::max(y1, w.y);
    }
    box = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void WalkCanvasHierarchy(core::GameObject& root, const core::Matrix4x4& parentWorld,
                         CanvasVisitor* visitor, bool forceLayout) {
    // Visit checks activeSelf on children only, so the root and its ancestors are tested once
    // here.
    if (!root.activeInHierarchy()) return;
    Visit(root, parentWorld, CanvasWalkState{}, visitor, forceLayout);
}

}  // namespace engine::ui
