/*
 * Runs the launch as a chain of coroutines: Start begins the timed bar fill and LoadingRoutine,
 * which waits for the template, then the cross-promotion check, then the home scene, and lets that
 * scene in last. The check leaves its text in Globale::crossPromoFeed and the panels are built
 * from it, so it has to finish first. The version in Prefs and the cached feed work as a pair: the
 * number is stored only after the feed has been written, so an equal number later means the cache
 * can be used.
 */
#include "app_shell/launch/SplashManager.h"

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/ImageManager.h"
#include "coins/CoinsManager.h"
#include "cross_promo/ContentHost.h"
#include "cross_promo/FeedVersion.h"
#include "cross_promo/TracingUtilities.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Screen.h"
#include "platform/io/web/WebRequest.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

namespace colorwood {

using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;
using engine::io::WebLimits;
using engine::io::WebRequest;
using engine::io::WebResult;
using engine::prefs::Prefs;

Ref<SplashManager> SplashManager::instance;

std::string SplashManager::ContentHost() { return colorwood::ContentHost::Base(); }

void SplashManager::Awake() {
    // An instance already set is kept, and a later copy still runs its own Start.
    if (!instance) instance = Ref<SplashManager>(this);
}

void SplashManager::Start() {
    engine::input::Screen::SetSleepTimeout(engine::input::Screen::NeverSleep);
    // Both lambdas hold a copy of this reference and test it at each step, because the image can
    // be destroyed during the 12 s of the tween.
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
    // Comes after the tween is stored, since LoadingRoutine ends the fill through Filltween.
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
    // The template brings the loading overlay, so it has to exist before DisablePanel::instance is
    // tested below.
    ImageManager::InstantiateTemplate(*load->asset());
    // The coin wallet is one of the app-lifetime objects the launch brings up with the catalog.
    CoinsManager::Create();
    Log::Info("Launch: catalog of " + std::to_string(load->asset()->Categories.size()) +
              " categories ready");

    co_await CheckCrossPromoVersion();
    if (DisablePanel::instance)
        DisablePanel::instance->BuildPanels(Globale::crossPromoFeed.value_or(""));

    const auto home = engine::core::SceneManager::LoadSceneAsync(1);
    if (!home) co_return;  // logged by the scene manager
    // With activation held, a progress of 0.9 counts as loaded; the switch itself waits for the
    // line after the delay.
    home->allowSceneActivation = false;
    while (home->Progress() < 0.9f) co_await engine::core::WaitForEndOfFrame();

    // The tween goes first: if the scene is ready after 5 s, a running tween would write its lower
    // value over the 1 set here.
    Filltween.Kill();
    if (fill) fill->SetFillAmount(1.0f);
    Log::Info("Launch: home scene loaded, progress bar full");
    co_await engine::core::WaitForSeconds(kActivationDelay);
    home->allowSceneActivation = true;
}

// A failure here shows the built-in feed even when a cached one exists, but leaves the stored
// version and the cache alone, so a later launch that reaches the host can still use them.
Routine SplashManager::CheckCrossPromoVersion() {
    const auto url = colorwood::ContentHost::FileUrl("version.txt");
    if (!url) {
        // An empty base only means that no host is configured, which is normal and not logged as
        // an error.
        if (!colorwood::ContentHost::Base().empty())
            Log::Error("Cross promo: the content host is not an https:// address");
        Globale::crossPromoFeed = kFallbackFeed;
        Log::Info("Cross promo: built-in feed");
        co_return;
    }
    auto request =
        WebRequest::Get(*url, WebLimits{.timeoutSeconds = CrossPromoData::kRequestSeconds,
                                        .maxBodyBytes = CrossPromoData::kMaxVersionBytes});
    co_await request;
    if (request->Result() != WebResult::Success) {
        Log::Error("Cross promo: " + request->Error());
        Globale::crossPromoFeed = kFallbackFeed;
        co_return;
    }
    const std::optional<float> version = FeedVersion::Parse(request->Text());
    if (!version) {
        Log::Error("Cross promo: the version is not a number");
        Globale::crossPromoFeed = kFallbackFeed;
        co_return;
    }
    // Stored floats read back exactly, so an unchanged version compares equal.
    if (Prefs::HasKey(PrefKeys::VersionCrossPromo) &&
        Prefs::GetFloat(PrefKeys::VersionCrossPromo) == *version) {
        Globale::crossPromoFeed = CrossPromoData::ReadCachedFeed();
        Log::Info("Cross promo: cached feed");
        co_return;
    }
    // Reached when no version is stored or the two differ in either direction: stored 3 and
    // fetched 2 downloads too.
    co_await GetCrossPromoData(*version);
}

Routine SplashManager::GetCrossPromoData(float version) {
    Log::Info("Download Cross Promo Data");
    const auto url = colorwood::ContentHost::FileUrl(CrossPromoData::kFeedFileName);
    // Stays null without an address, which then takes the same path as a failed download.
    std::shared_ptr<WebRequest> request;
    if (url) {
        request = WebRequest::Get(*url, WebLimits{.timeoutSeconds = CrossPromoData::kRequestSeconds,
                                                  .maxBodyBytes = CrossPromoData::kMaxFeedBytes});
        co_await request;
    }
    const bool usable = request && request->Result() == WebResult::Success &&
                        CrossPromoData::IsUsableFeed(request->Text());
    if (!usable) {
        if (request && request->Result() == WebResult::Success)
            Log::Error("Cross promo: the downloaded feed has no usable entry");
        Globale::crossPromoFeed = CrossPromoData::ReadCachedFeed();
        // Without the key, HasKey is false at the next launch, so even an unchanged version leads
        // to a download.
        Prefs::DeleteKey(PrefKeys::VersionCrossPromo);
        co_return;
    }
    const std::string feed(request->Text());
    // Set before the cache is written, so this run shows the new feed even if the write fails.
    Globale::crossPromoFeed = feed;
    // The icons of the old feed go away with it.
    TracingUtilities::ClearAllCachedFiles();
    if (CrossPromoData::WriteCachedFeed(feed)) {
        Prefs::SetFloat(PrefKeys::VersionCrossPromo, version);
    } else {
        // The old number must not stay beside a cache whose write failed, or a later match would
        // read that cache.
        Prefs::DeleteKey(PrefKeys::VersionCrossPromo);
    }
}

}  // namespace colorwood
