#include "home/HomeScene.h"

#include <string>

#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/ClickEffect.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/sound/CustomToggle.h"
#include "cross_promo/AnimatedMoreGame.h"
#include "cross_promo/MoreGameManager.h"
#include "home/GameManager.h"
#include "home/HomeScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::core::Vector3;
using namespace scenekit;

namespace {

// The click effect: a star that grows and fades where the finger touched. The position is in
// screen pixels (the home screen has no camera), placed on the effect canvas.
GameObject* MakeSpark(GameObject* effectCanvas, Vector3 at) {
    auto* canvas = effectCanvas->GetComponent<engine::ui::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    engine::ui::RectTransform* rect =
        Place("ClickEffect", effectCanvas, {0, 0}, {at.x / scale, at.y / scale}, {120, 120});
    engine::ui::Image* star = Picture(rect, "IconStar", Rgb(255, 220, 90));
    const Ref<engine::ui::Image> image(star);
    const Ref<engine::ui::RectTransform> target(rect);
    engine::tween::TweenManager::Main()
        .To([target] { return target ? target->localScale().x : 1.0f; },
            [target](float v) {
                if (target) target->SetLocalScale({v, v, 1.0f});
            },
            2.0f, 0.5f)
        .SetTarget(rect)
        .SetGuard(target);
    engine::tween::TweenManager::Main()
        .To([image] { return image ? image->color().a : 0.0f; },
            [image](float v) {
                if (!image) return;
                auto c = image->color();
                c.a = v;
                image->SetColor(c);
            },
            0.0f, 0.5f)
        .SetTarget(star)
        .SetGuard(image);
    return rect->gameObject();
}

// The more-games button's ray disc turns this many degrees a second (its rays repeat every 60
// degrees, so the turn kept below 180 never jumps), and its app icon changes this often.
constexpr float kSolDegreesPerSecond = 24.0f;
constexpr float kMoreGameIconSeconds = 3.0f;

struct ModeButton {
    const char* name;
    const char* label;
    const char* art;
    void (GameManager::*operation)();
};

}  // namespace

void BuildHomeScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("MainCanvas");
    Sky(canvas, Rgb(170, 225, 255), Rgb(255, 246, 220));
    auto* manager = canvas->AddComponent<GameManager>();
    const Ref<GameManager> owner(manager);

    Picture(Place("Logo", canvas, {0.5f, 1.0f}, {0, -250}, {300, 300}), "Logo");
    Label(Place("Title", canvas, {0.5f, 1.0f}, {0, -470}, {1000, 170})->gameObject(),
          "Let's color!", 130, Rgb(235, 95, 140));

    const ModeButton modes[] = {
        {"ColorBookButton", "Coloring book", "ButtonPink", &GameManager::ColorBook},
        {"ColorByNumberButton", "Color by number", "ButtonBlue", &GameManager::ColorByNumber},
        {"GlowButton", "Glow painting", "ButtonPurple", &GameManager::Glow},
        {"PlayShadowButton", "Shadows", "ButtonYellow", &GameManager::PlayShadow},
        {"PlayHappyMonkeyButton", "Jump up", "ButtonGreen", &GameManager::PlayHappyMonkey},
        {"PlayFruitConnectButton", "Fruit pairs", "ButtonPink", &GameManager::PlayFruitConnect},
        {"PlayFireWorksButton", "Fireworks", "ButtonBlue", &GameManager::PlayFireWorks},
    };
    GameObject* panel =
        Place("ModePanel", canvas, {0.5f, 0.5f}, {0, -180}, {1000, 1200})->gameObject();
    manager->ModePanel = Ref<GameObject>(panel);
    for (int i = 0; i < 7; ++i) {
        const ModeButton& mode = modes[i];
        // Two columns, the first button (the coloring book) alone and wide on top.
        const bool wide = i == 0;
        const int row = i == 0 ? 0 : (i + 1) / 2;
        const float x = wide ? 0.0f : ((i % 2 == 1) ? -250.0f : 250.0f);
        const auto operation = mode.operation;
        MakeButton(mode.name, panel, {0.5f, 1.0f}, {x, -110.0f - row * 250.0f},
                   {wide ? 960.0f : 460.0f, 210.0f}, wide ? "ButtonWide" : mode.art, mode.label,
                   [owner, operation] {
                       if (owner) (owner.Get()->*operation)();
                   });
    }

    // The pages group slides in above the mode buttons; the panels open above everything.
    GameObject* panels = MakeCanvas("PanelCanvas", 5);
    BuildHomeScreen(canvas, panels, manager);

    // The corner buttons open their panels behind the parental gate.
    AnimatedButton* settings = MakeButton("SettingButton", canvas, {0, 1}, {110, -110}, {150, 150},
                                          "IconSettings", "", [owner] {
                                              if (owner) owner->OpenSettingsPanel();
                                          });
    manager->SettingButton = Ref<GameObject>(settings->gameObject());
    AnimatedButton* more = MakeButton("MoreGameButton", canvas, {0, 0}, {120, 120}, {170, 170},
                                      "Rays", "", [owner] {
                                          if (owner) owner->OpenMoreGames();
                                      });
    // The button's own face only takes the touch; what shows is its pieces: the turning ray disc
    // Sol, one of the catalog's other apps on it (changing now and then), and over that the
    // rotating icon of the feed's apps once their icons are cached.
    more->gameObject()->GetComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0});
    engine::ui::Image* sol = Picture(Fill("Sol", more->gameObject()), "Rays");
    engine::ui::Image* appIcon =
        Picture(Place("Icon", more->gameObject(), {0.5f, 0.5f}, {0, 0}, {96, 96}), "IconStar");
    auto* animated = more->gameObject()->AddComponent<AnimatedMoreGame>();
    animated->Sol = Ref<engine::ui::Image>(sol);
    animated->icon = Ref<engine::ui::Image>(appIcon);
    animated->Speed = kSolDegreesPerSecond;
    animated->TimeBetween = kMoreGameIconSeconds;
    manager->MoreGameButton = Ref<GameObject>(more->gameObject());
    engine::ui::RectTransform* rotating =
        Place("MoreGameIcon", more->gameObject(), {0.5f, 0.5f}, {0, 0}, {96, 96});
    auto* rotatingIcon = rotating->gameObject()->AddComponent<engine::ui::RawImage>();
    rotatingIcon->raycastTarget = false;
    rotatingIcon->SetColor({1, 1, 1, 0});
    auto* rotation = rotating->gameObject()->AddComponent<MoreGameManager>();
    rotation->icon = Ref<engine::ui::RawImage>(rotatingIcon);
    manager->moreGame = Ref<MoreGameManager>(rotation);

    // The sound switch: the loudspeaker shows while sound is on; the crossed one when muted.
    engine::ui::RectTransform* sound =
        Place("SoundButton", canvas, {1, 1}, {-110, -110}, {150, 150});
    engine::ui::Image* speaker = Picture(sound, "IconSoundOn", engine::core::Color::White(), true);
    engine::ui::Image* muted = Picture(Fill("Checkmark", sound->gameObject()), "IconSoundOff");
    auto* toggle = sound->gameObject()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(speaker);
    toggle->SetGraphic(muted);
    toggle->SetIsOnWithoutNotify(false);
    sound->gameObject()->AddComponent<CustomToggle>();
    manager->SoundButton = Ref<engine::ui::Toggle>(toggle);

    GameObject* effects = MakeCanvas("EffectCanvas", 10);
    const Ref<GameObject> effectCanvas(effects);
    effects->AddComponent<ClickEffect>()->Make = [effectCanvas](Vector3 at) -> GameObject* {
        return effectCanvas ? MakeSpark(effectCanvas.Get(), at) : nullptr;
    };
}

}  // namespace colorwood
