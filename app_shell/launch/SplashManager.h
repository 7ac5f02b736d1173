#pragma once

#include <string>

#include "cross_promo/CrossPromoData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace engine::ui {
class Image;
}

namespace colorwood {

// The launch scene's controller. At its start it keeps the screen awake, fills the progress
// bar towards 0.9 over 12 s, instantiates the "ImageManager" template (the catalog, the sound
// manager and the loading overlay), refreshes the cross-promotion feed, loads the home scene
// (build index 1) with activation held, and when that is ready sets the bar to exactly 1 and
// lets the home scene in half a second later. A missing template leaves the launch scene on
// screen.
class SplashManager : public engine::core::Component {
public:
    // The launch scene's controller while it runs.
    static engine::core::Ref<SplashManager> instance;

    // The progress bar's fill image and the bar object (hidden until loading starts).
    engine::core::Ref<engine::ui::Image> fill;
    engine::core::Ref<engine::core::GameObject> ProgressBar;
    engine::tween::TweenHandle Filltween;

    static constexpr float kFillTarget = 0.9f;
    static constexpr float kFillSeconds = 12.0f;
    static constexpr float kActivationDelay = 0.5f;

    // The feed shown when no content host is configured or it cannot be reached.
    static constexpr const char* kFallbackFeed = CrossPromoData::kFallbackFeed;
    // The content host of the cross-promotion feed (ContentHost); empty by default (no
    // request, the fallback feed at once).
    static std::string ContentHost();

    // The feed's version check: asks the content host for "version.txt" (3 s); on any failure,
    // or a text that is not a number, the built-in feed. A version equal to the stored one
    // takes the cached feed; another one downloads the feed (GetCrossPromoData). Always leaves
    // a feed text in Globale::crossPromoFeed.
    engine::core::Routine CheckCrossPromoVersion();
    // The feed download for version: a usable feed replaces the cached one, empties the icon
    // cache and only then stores the version; a failure, or a body that is no feed, keeps the
    // cached feed (or the built-in one) and deletes the stored version so the next launch
    // tries again.
    engine::core::Routine GetCrossPromoData(float version);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::core::Routine LoadingRoutine();
};

}  // namespace colorwood
