#include <string>

#include "app_shell/services/Notification.h"
#include "app_shell/launch/ArtPrefetch.h"
#include "app_shell/launch/SplashManager.h"
#include "app_shell/launch/LaunchScene.h"
#include "app_shell/kit/SceneKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using namespace scenekit;

void BuildLaunchScene(engine::core::Scene&) {
    // First of all, so the workers decode the screens to come while this one is built.
    if (!ArtPrefetch::instance) {
        auto* art = GameObject::Create("ArtPrefetch")->AddComponent<ArtPrefetch>();
        art->Load(ArtPrefetch::AppArt());
        art->LoadFirstNow(ArtPrefetch::kLaunchArt);
    }
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("SplashCanvas");
    Sky(canvas, Rgb(150, 215, 255), Rgb(255, 236, 200));

    // A sun in the corner, so the first screen already looks like a picture book.
    Picture(Place("Sun", canvas, {1, 1}, {-190, -230}, {260, 260}), "IconStar", Rgb(255, 210, 80));

    Picture(Place("Logo", canvas, {0.5f, 0.5f}, {0, 260}, {620, 620}), "Logo");
    Label(Place("Title", canvas, {0.5f, 0.5f}, {0, -140}, {1000, 200})->gameObject(), "Hello, little artist!", 120,
          Rgb(235, 95, 140));
    Label(Place("Subtitle", canvas, {0.5f, 0.5f}, {0, -280}, {1000, 100})->gameObject(),
          "Color, paint and play!", 70, Rgb(90, 120, 200));

    engine::ui::RectTransform* bar = Place("ProgressBar", canvas, {0.5f, 0.0f}, {0, 330}, {760, 110});
    Picture(bar, "ProgressFrame", engine::core::Color::White())->SetPreserveAspect(false);
    engine::ui::RectTransform* fillRect = Fill("Fill", bar->gameObject(), 14);
    engine::ui::Image* fill = Picture(fillRect, "ProgressFill", Rgb(255, 255, 255));
    fill->SetPreserveAspect(false);
    fill->SetType(engine::ui::Image::Type::Filled);
    fill->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    bar->gameObject()->SetActive(false);

    auto* splash = canvas->AddComponent<SplashManager>();
    splash->fill = Ref<engine::ui::Image>(fill);
    splash->ProgressBar = Ref<GameObject>(bar->gameObject());

    // The reminders are replaced at every launch, counting from now.
    GameObject::Create("Notification")->AddComponent<Notification>();
}

}  // namespace colorwood
