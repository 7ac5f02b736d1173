/*
 * Two routines share Games: LoadGames fills it from the icon cache, and Rotate walks through it
 * for as long as the component is enabled. Neither waits for the other, so Rotate has to cope with
 * a list that is empty, growing or cleared. Names go in through SetGame first, then InitGames
 * starts the loading; OnDisable stops both routines.
 */
#include "cross_promo/MoreGameManager.h"

#include "cross_promo/PromoImage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RawImage.h"

namespace colorwood {

using engine::core::Ref;
using engine::core::Routine;
using engine::core::Vector3;
using engine::tween::TweenManager;

void MoreGameManager::SetGame(const std::string& fileName) { FilesNames.push_back(fileName); }

void MoreGameManager::InitGames() { StartCoroutine(LoadGames()); }

Routine MoreGameManager::LoadGames() {
    Games.clear();
    // By position, since the list may grow while the loads run.
    for (std::size_t i = 0; i < FilesNames.size(); ++i) {
        const std::string name = FilesNames[i];
        isLoading = true;
        std::shared_ptr<engine::render::Texture2D> texture;
        Routine read = PromoImage::ReadCachedIcon(name, &texture);
        co_await read;
        // Icons that are not cached are skipped, so positions in Games and FilesNames can differ:
        // with the second of three names missing, the third icon sits at index 1.
        if (texture) Games.push_back(std::move(texture));
        isLoading = false;
    }
}

void MoreGameManager::OnEnable() { StartCoroutine(Rotate()); }

void MoreGameManager::OnDisable() { StopAllCoroutines(); }

Routine MoreGameManager::Rotate() {
    while (true) {
        // Gives up a frame on each pass; with Games empty the inner loop never waits, and without
        // this line the routine would spin for ever.
        co_await engine::core::NextFrame();
        for (std::size_t i = 0; i < Games.size(); ++i) {
            co_await engine::core::WaitForSeconds(kShowSeconds);
            // Icon and list may have changed during the wait, so both are tested again. The break
            // starts over from the first icon on the next frame.
            if (!icon || i >= Games.size()) break;
            engine::core::Transform* t = icon->transform();
            const Ref<engine::ui::RawImage> target = icon;
            // The callbacks share ownership of the texture, so it stays alive even if Games is
            // cleared before the swap.
            const std::shared_ptr<engine::render::Texture2D> next = Games[i];
            // Shake, shrink, swap, grow: 0.2 + 0.1 + 0.1 = 0.4 seconds, which ends well within the
            // next 4 second wait, so two runs do not overlap on one icon.
            TweenManager::Main()
                .Shake([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                       kShakeSeconds, 0.5f, 10, 90.0f, true)
                .SetTarget(t)
                .SetGuard(target)
                .OnComplete([t, target, next] {
                    if (!target) return;
                    TweenManager::Main()
                        .To([t] { return t->localScale(); },
                            [t](Vector3 v) { t->SetLocalScale(v); }, Vector3{0, 0, 1}, kPopSeconds)
                        .SetTarget(t)
                        .SetGuard(target)
                        .OnComplete([t, target, next] {
                            if (!target) return;
                            // The picture is changed at scale zero, where the swap cannot be seen.
                            target->SetTexture(next);
                            target->SetColor({1, 1, 1, 1});
                            TweenManager::Main()
                                .To([t] { return t->localScale(); },
                                    [t](Vector3 v) { t->SetLocalScale(v); }, Vector3{1, 1, 1},
                                    kPopSeconds)
                                .SetTarget(t)
                                .SetGuard(target);
                        });
                });
        }
    }
}

}  // namespace colorwood
