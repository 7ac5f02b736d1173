/*
 * Drives one app tile from set-up to tap. SetGame stores the icon's file name and the package,
 * OnEnable starts LoadIcon, and the result comes back through ShowIcon. isLoading turns true only
 * once a real icon is up, which ends further loads; a plain picture leaves it false. Taps run
 * through Onclick and do not depend on the load.
 */
#include "cross_promo/MoreGame.h"

#include "app_shell/kit/LoadingAnimator.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/sound/SoundManager.h"
#include "cross_promo/PromoImage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/plugins/Application.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Vector3;
using engine::tween::TweenManager;

void MoreGame::SetGame(const std::string& fileName, const std::string& package) {
    FileName = fileName;
    m_package = package;
    if (Download) {
        const Ref<MoreGame> self(this);
        // The listener holds its own copy of package and a Ref to the tile, so a click that
        // arrives after the tile is gone does nothing.
        Download->onClick.AddListener([self, package] {
            if (self) self->Onclick(package);
        });
    }
    // OnEnable does nothing while FileName is empty, so a tile that was active before this call
    // has to be started by hand. An inactive one loads when it is activated.
    if (gameObject()->activeInHierarchy()) OnEnable();
}

void MoreGame::Onclick(const std::string& package) {
    SoundManager::Play(Sound::Close);
    engine::core::Transform* self = transform();
    const Ref<GameObject> owner(gameObject());
    TweenManager& tweens = TweenManager::Main();
    // A second tap during the press ends the running tween first, otherwise two tweens would set
    // the same scale. The new press starts from whatever scale the tile has by then.
    tweens.KillByTarget(self);
    tweens
        .To([self] { return self->localScale(); }, [self](Vector3 v) { self->SetLocalScale(v); },
            Vector3{kPressScale, kPressScale, 1.0f}, kPressSeconds)
        .SetTarget(self)
        .SetGuard(owner)
        .OnComplete([owner] {
            if (!owner) return;
            engine::core::Transform* t = owner->transform();
            TweenManager::Main()
                .To([t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
                    Vector3{1.0f, 1.0f, 1.0f}, kPressSeconds)
                .SetTarget(t)
                .SetGuard(owner);
        });
    // The link does not wait for the press, which takes 0.2 seconds in all (0.1 down, 0.1 back).
    const std::string link = "market://details?id=" + package;
    if (BehindGate) {
        DisablePanel::OpenBehindGate([link] { engine::plugins::Application::OpenURL(link); },
                                     "the store page");
        return;
    }
    engine::plugins::Application::OpenURL(link);
}

void MoreGame::OnEnable() {
    if (FileName.empty()) return;
    SetLoadingPlay(true);
    if (isLoading) return;
    // Drops a load still running from an earlier call, so that a single routine reports to
    // ShowIcon.
    StopAllCoroutines();
    StartCoroutine(LoadIcon());
}

void MoreGame::OnDisable() { StopAllCoroutines(); }

Routine MoreGame::LoadIcon() {
    const Ref<MoreGame> self(this);
    // Named, not temporaries of the co_await: the compiler mishandles those across a suspension.
    PromoImage::Show show = [self](std::shared_ptr<engine::render::Texture2D> texture,
                                   PromoImage::Outcome outcome) {
        if (self) self->ShowIcon(std::move(texture), outcome == PromoImage::Outcome::Plain);
    };
    Routine load = PromoImage::GetPromoImage(FileName, m_package, std::move(show));
    co_await load;
}

void MoreGame::ShowIcon(std::shared_ptr<engine::render::Texture2D> texture, bool plain) {
    PromoImage::FadeIn(icon, std::move(texture), kIconFade);
    // The animator is told to stop while Loading is still active; the whole indicator is switched
    // off after that.
    SetLoadingPlay(false);
    if (Loading) Loading->SetActive(false);
    // A plain picture stands in until the next activation tries again.
    isLoading = !plain;
}

void MoreGame::SetLoadingPlay(bool play) {
    if (!Loading || Loading->childCount() == 0) return;
    if (auto* animator = Loading->GetChild(0)->GetComponent<LoadingAnimator>())
        animator->SetBool("play", play);
}

}  // namespace colorwood
