#include "home/BestLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

void BestLayout::Start() {
    if (!myRect) myRect = engine::core::Ref<engine::ui::RectTransform>(
                     gameObject()->GetComponent<engine::ui::RectTransform>());
    if (!myRect) return;
    // A zero base would give an infinite scale; such a panel keeps the scale it was made with.
    if (Baseheight <= 0.0f) {
        engine::core::Log::Error("BestLayout: Baseheight must be positive on " + gameObject()->name());
        return;
    }
    const float scale = myRect->rect().width / Baseheight;
    myRect->SetLocalScale({scale, scale, 1.0f});
}

}  // namespace colorwood
