/*
 * Sends one cloud to the right and one to the left across the canvas with endless tweens. Awake
 * stores where the clouds stand, and StartAnimation goes back to these places each time, so it can
 * be called again for every new game.
 */
#include "minigames/jumping/CloudsAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::tween::TweenManager;
using engine::ui::RectTransform;

void CloudsAnimation::Awake() {
    if (Cloud1) StarCloud1 = Cloud1->anchoredPosition();
    if (Cloud2) StarCloud2 = Cloud2->anchoredPosition();
    width = 200.0f;
}

void CloudsAnimation::StartAnimation() {
    if (!Cloud1 || !Cloud2 || !MainVanvas) return;
    // The old tweens must end before the clouds are put back, or they would go on moving them
    // beside the new ones.
    TweenManager::Main().KillByTarget(Cloud1.Get());
    TweenManager::Main().KillByTarget(Cloud2.Get());
    Cloud1->SetAnchoredPosition(StarCloud1);
    Cloud2->SetAnchoredPosition(StarCloud2);
    const engine::core::Rect canvas = MainVanvas->rect();
    // A canvas from -500 to 500 with width 200 gives the targets 700 and -700.
    xMax = canvas.xMax() + width;
    xMin = canvas.x - width;
    auto drift = [this](RectTransform* cloud, float to) {
        const float seconds = static_cast<float>(engine::core::Random::Range(30, 50));
        TweenManager::Main()
            .To([cloud] { return cloud->anchoredPosition().x; },
                [cloud](float x) { cloud->SetAnchoredPosition({x, cloud->anchoredPosition().y}); }, to,
                seconds)
            .SetEase(curve)
            .SetLoops(-1)
            .SetTarget(cloud)
            .SetGuard(engine::core::Ref<engine::core::GameObject>(cloud->gameObject()));
    };
    drift(Cloud1.Get(), xMax);
    drift(Cloud2.Get(), xMin);
}

}  // namespace colorwood
