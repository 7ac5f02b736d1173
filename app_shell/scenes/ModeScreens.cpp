#include <string>

#include "app_shell/DisablePanel.h"
#include "app_shell/GameManager.h"
#include "app_shell/scenes/AppSceneBuilders.h"
#include "app_shell/scenes/SceneKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using namespace scenekit;

namespace {

// FIXME: each mode's own scene replaces its screen here.
// A mode's stand-in screen: it hides the loading overlay once it is up, and its back button
// returns through the scene switch.
class ModeScreen : public engine::core::Component {
public:
    std::string backScene = kHomeSceneName;
    // The games and the glow gallery return home with an info panel; the others without.
    bool backShowsPromo = false;

    void Back() { GameManager::SwitchScene(backScene, backShowsPromo); }

protected:
    void Start() override { StartCoroutine(HideOverlay()); }

private:
    engine::core::Routine HideOverlay() {
        // Keeps the overlay up until the end of the frame in which the screen starts.
        co_await engine::core::WaitForEndOfFrame();
        // A run started directly in this scene can have no overlay, so the instance is tested.
        if (DisablePanel::instance) DisablePanel::instance->StopLoading();
    }
};

// The table in LookOf fills these fields by position, so their order has to match its rows.
struct ModeLook {
    const char* scene;
    const char* title;
    const char* art;  // a picture of the mode from the interface art
    engine::core::Color top, bottom;
    const char* back;
    bool promo;
};

const ModeLook& LookOf(const std::string& scene) {
    // Static, because the function hands out references into the table.
    static const ModeLook looks[] = {
        {"Coloring", "Coloring book", "IconBrush", Rgb(255, 205, 225), Rgb(255, 245, 235), "Game", false},
        {"HomeColoringNumber", "Color by number", "IconFill", Rgb(190, 220, 255), Rgb(240, 248, 255), "Game", false},
        {"MiniColoringNumber", "Numbers picture", "IconPattern", Rgb(200, 235, 255), Rgb(250, 252, 255), "HomeColoringNumber", false},
        {"GlowGame", "Glow painting", "IconStar", Rgb(60, 40, 120), Rgb(120, 80, 190), "Game", true},
        {"Game 2", "Shadow match", "IconMagnifier", Rgb(255, 230, 150), Rgb(255, 250, 225), "Game", true},
        {"Zadid Ororid", "Jump up!", "IconPlay", Rgb(170, 235, 170), Rgb(235, 255, 230), "Game", true},
        {"ConnectFruit", "Fruit pairs", "IconSticker", Rgb(255, 200, 160), Rgb(255, 245, 230), "Game", true},
        {"FireWorks", "Fireworks", "IconStar", Rgb(30, 40, 100), Rgb(80, 70, 160), "Game", true},
    };
    for (const ModeLook& look : looks)
        if (scene == look.scene) return look;
    // An unknown scene name gets the first row, \"Coloring\", so the caller needs no check.
    return looks[0];
}

}  // namespace

void BuildModeScreen(engine::core::Scene& scene) {
    const ModeLook& look = LookOf(scene.name());
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("ModeCanvas");
    Sky(canvas, look.top, look.bottom);
    auto* screen = canvas->AddComponent<ModeScreen>();
    screen->backScene = look.back;
    screen->backShowsPromo = look.promo;
    // The back button's callback holds this reference and tests it, so a click after the screen is
    // gone does nothing.
    const Ref<ModeScreen> owner(screen);

    // Only the top color decides, by the sum of its channels, each from 0 to 1. FireWorks gives
    // (30 + 40 + 100) / 255 = 0.67 and is dark; Zadid Ororid gives 575 / 255 = 2.25 and is light.
    // Dark skies get pale text and a yellow tint on the picture.
    const bool dark = look.top.r + look.top.g + look.top.b < 1.2f;
    Label(Place("Title", canvas, {0.5f, 1.0f}, {0, -330}, {1000, 200})->gameObject(), look.title, 130,
          dark ? Rgb(255, 240, 150) : Rgb(235, 95, 140));
    Picture(Place("ModePicture", canvas, {0.5f, 0.5f}, {0, 60}, {520, 520}), look.art,
            dark ? Rgb(255, 230, 120) : Rgb(255, 255, 255));
    Label(Place("ComingSoon", canvas, {0.5f, 0.5f}, {0, -330}, {1000, 120})->gameObject(),
          "Coming soon!", 80, dark ? Rgb(230, 230, 255) : Rgb(90, 120, 200));

    MakeButton("BackButton", canvas, {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
               [owner] {
                   if (owner) owner->Back();
               },
               true);
    // This screen alone leads on to another. The row of MiniColoringNumber names this scene as its
    // way back, so going home from there takes two steps.
    if (scene.name() == std::string("HomeColoringNumber")) {
        MakeButton("OpenPictureButton", canvas, {0.5f, 0.0f}, {0, 300}, {700, 210}, "ButtonWide",
                   "Open a picture", [] { GameManager::SwitchScene("MiniColoringNumber", false); });
    }
}

}  // namespace colorwood
