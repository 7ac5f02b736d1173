/*
 * Copies a template once per child of a parent and tints the copies, as a one-shot job polled in
 * Update and started by a flag.
 */
#include "app_shell/services/MyUtil.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace colorwood {

using engine::core::GameObject;
using engine::ui::Image;

void MyUtil::Update() {
    if (!DoItNow) return;
    // Cleared before the checks, so a request without parent or template logs one error, not one a
    // frame.
    DoItNow = false;
    if (!Parent || !Template) {
        engine::core::Log::Error("MyUtil: no parent or template to copy");
        return;
    }
    // The children of this moment only: the copies join the same list as they are made.
    std::vector<engine::core::Ref<GameObject>> children;
    for (int i = 0; i < Parent->childCount(); ++i) children.emplace_back(Parent->GetChild(i));
    for (const auto& child : children) {
        // Template is arbitrary code that runs between the steps, so a child may be gone by its
        // turn.
        if (!child) continue;
        GameObject* copy = Template(Parent.Get());
        if (copy == nullptr) continue;
        const Image* source = child->GetComponent<Image>();
        Image* target = copy->GetComponent<Image>();
        // The copy's own image is preferred; one deeper in the copy is the fallback.
        if (target == nullptr) target = copy->GetComponentInChildren<Image>(true);
        if (source && target) target->SetColor(source->color());
    }
}

}  // namespace colorwood
