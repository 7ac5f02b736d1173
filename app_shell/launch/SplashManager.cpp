#include "app_shell/launch/SplashManager.h"

#include "coins/CoinsManager.h"

#include "app_shell/services/DisablePanel.h"

#include "app_shell/services/Globale.h"
#include "app_shell/services/ImageManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

#ifndef COLORWOOD_CONTENT_HOST
#define COLORWOOD_CONTENT_HOST ""
#endif

namespace colorwood {

using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;

Ref<SplashManager> SplashManager::instance;

std::string SplashManager::ContentHost() { return COLORWOOD_CONTENT_HOST; }

void SplashManager::Awake() {
    if (!instance) instance = Ref<SplashManager>(this);
}

void SplashManager::Start() {
    engine::input::Screen::SetSleepTimeout(engine::input::Screen::NeverSleep);
    const Ref<engine::ui::Image> target = fill;
    if (target) {
        Filltween = engine::tween::TweenManager::Main()
                        .To([target] { return target ? target->fillAmount() : 0.0f; },
                            [target](float v) {
                                if (target) target->SetFillAmount(v);
                            },
                            kFillTarget, kFillSeconds)
                        .SetTarget(target.Get())
                        .SetGuard(target);
    }
    StartCoroutine(LoadingRoutine());
}

Routine SplashManager::LoadingRoutine() {
    if (ProgressBar) ProgressBar->SetActive(true);
    const auto load = ImageManager::LoadTemplateAsync();
    while (!load->IsDone()) co_await engine::core::WaitForEndOfFrame();
    if (!load->asset()) {
        Log::Error("Launch: the ImageManager template is missing, staying on the launch screen");
        co_return;
    }
    ImageManager::InstantiateTemplate(*load->asset());
    // The coin wallet is one of the app-lifetime objects the launch brings up with the catalog.
    CoinsManager::Create();
    Log::Info("Launch: catalog of " + std::to_string(load->asset()->Categories.size()) +
              " categories ready");

    co_await CheckCrossPromoVersion();
    if (DisablePanel::instance) DisablePanel::instance->BuildPanels(Globale::crossPromoFeed.value_or(""));

    const auto home = engine::core::SceneManager::LoadSceneAsync(1);
    if (!home) co_return;  // logged by the scene manager
    home->allowSceneActivation = false;
    while (home->Progress() < 0.9f) co_await engine::core::WaitForEndOfFrame();

    Filltween.Kill();
    if (fill) fill->SetFillAmount(1.0f);
    Log::Info("Launch: home scene loaded, progress bar full");
    co_await engine::core::WaitForSeconds(kActivationDelay);
    home->allowSceneActivation = true;
}

Routine SplashManager::CheckCrossPromoVersion() {
    // FIXME: the version request to the content host comes with the cross-promotion feed; until
    // then a configured host is not asked either, and the built-in feed stands in.
    if (!ContentHost().empty()) Log::Info("Cross promo: the content host is not asked yet");
    Globale::crossPromoFeed = kFallbackFeed;
    Log::Info("Cross promo: built-in feed");
    co_return;
}

}  // namespace colorwood
