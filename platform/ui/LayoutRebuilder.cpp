/*
 * Offers an immediate layout pass over one subtree and a cheaper marking call that leaves the work
 * to a later pass.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect == nullptr || rect->gameObject() == nullptr) return;
    // The walk starts in mid-hierarchy, so it has to be handed the world matrix accumulated above
    // rect.
    const core::Transform* parent = rect->parent();
    WalkCanvasHierarchy(*rect->gameObject(),
                        parent ? parent->localToWorldMatrix() : core::Matrix4x4::Identity(), nullptr,
                        true);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    // Climbs to the root without stopping at objects that have no layout component, so groups
    // further up are marked too.
    for (core::GameObject* at = rect ? rect->gameObject() : nullptr; at != nullptr; at = at->parent()) {
        for (int i = 1; i < at->componentCount(); ++i) {
            auto* ui = dynamic_cast<UIBehaviour*>(at->GetComponentAt(i));
            if (ui != nullptr && (ui->uiKind() & (UIBehaviour::kLayoutGroup | UIBehaviour::kFitter))) {
                ui->SetLayoutDirtyFlag();
            }
        }
    }
}

}  // namespace engine::ui
