/*
 * Builds a simple placeholder screen for whichever mode scene is being opened. The scene's name
 * picks a row from a fixed table, and that row supplies the sky colors, title, picture and the
 * target of the back button. A component on the canvas keeps the back target for later clicks and
 * takes the loading overlay away after the first frame. The number gallery also gets a button that
 * leads on to its board.
 */
#include "app_shell/standins/ModeScreens.h"

#include <string>

#include "app_shell/gate/BackButton.h"
#include "app_shell/keys/SceneNames.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/SceneSwitch.h"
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
    std::string backScene = SceneNames::Home;
    // The games and the glow gallery return home with an info panel; the others without.
    bool backShowsPromo = false;

    void Back() { SwitchScene(backScene, backShowsPromo); }

protected:
    void Start() override { StartCoroutine(HideOverlay()); }

private:
    engine::core::Routine HideOverlay() {
        // Stopping the overlay directly in Start would uncover the screen before its first frame
        // is finished.
        co_await engine::core::WaitForEndOfFrame();
        if (DisablePanel::instance) DisablePanel::instance->StopLoading();
    }
};

struct ModeLook {
    const char* scene;
    const char* title;
    const char* art;  // a picture of the mode from the interface art
    engine::core::Color top, bottom;
    const char* back;
    bool promo;
};

// The table is static, so the returned reference stays valid after the call.
const ModeLook& LookOf(const std::string& scene) {
    static const ModeLook looks[] = {
        {SceneNames::Coloring, "Coloring book", "IconBrush", Rgb(255, 205, 225), Rgb(255, 245, 235), SceneNames::Home, false},
        {SceneNames::ByNumberGallery, "Color by number", "IconFill", Rgb(190, 220, 255), Rgb(240, 248, 255), SceneNames::Home, false},
        {SceneNames::ByNumberBoard, "Numbers picture", "IconPattern", Rgb(200, 235, 255), Rgb(250, 252, 255), SceneNames::ByNumberGallery, false},
        {SceneNames::Shadow, "Shadow match", "IconMagnifier", Rgb(255, 230, 150), Rgb(255, 250, 225), SceneNames::Home, true},
        {SceneNames::Jumping, "Jump up!", "IconPlay", Rgb(170, 235, 170), Rgb(235, 255, 230), SceneNames::Home, true},
        {SceneNames::ConnectFruit, "Fruit pairs", "IconSticker", Rgb(255, 200, 160), Rgb(255, 245, 230), SceneNames::Home, true},
        {SceneNames::Fireworks, "Fireworks", "IconStar", Rgb(30, 40, 100), Rgb(80, 70, 160), SceneNames::Home, true},
    };
    for (const ModeLook& look : looks)
        if (scene == look.scene) return look;
    // An unknown scene name gets the coloring book's look, so that row has to stay first.
    return looks[0];
}

}  // namespace

void BuildModeScreen(engine::core::Scene& scene) {
    const ModeLook& look = LookOf(scene.name());
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("ModeCanvas");
    Sky(canvas, look.top, look.bottom);
    auto* screen = canvas->AddComponent<ModeScreen>();
    // Setting these after AddComponent is early enough: Start doesn't read them, only Back does.
    screen->backScene = look.back;
    screen->backShowsPromo = look.promo;
    const Ref<ModeScreen> owner(screen);

    // Sums the top color's channels, each from 0 to 1, to choose light text for a dark sky.
    // Fireworks gives (30 + 40 + 100) / 255 = 0.67 and counts as dark; Jumping gives 575 / 255 =
    // 2.25 and doesn't.
    const bool dark = look.top.r + look.top.g + look.top.b < 1.2f;
    Label(Place("Title", canvas, {0.5f, 1.0f}, {0, -330}, {1000, 200})->gameObject(), look.title, 130,
          dark ? Rgb(255, 240, 150) : Rgb(235, 95, 140));
    Picture(Place("ModePicture", canvas, {0.5f, 0.5f}, {0, 60}, {520, 520}), look.art,
            dark ? Rgb(255, 230, 120) : Rgb(255, 255, 255));
    Label(Place("ComingSoon", canvas, {0.5f, 0.5f}, {0, -330}, {1000, 120})->gameObject(),
          "Coming soon!", 80, dark ? Rgb(230, 230, 255) : Rgb(90, 120, 200));

    MakeButton(
        "BackButton", canvas, {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
        [owner] {
            // Does nothing once the screen component is gone, even if the button still fires.
            if (owner) owner->Back();
        },
        true)
        ->gameObject()
        ->AddComponent<BackButton>();
    // The board's row names this gallery as its back scene, so the two screens lead to each other.
    if (scene.name() == SceneNames::ByNumberGallery) {
        MakeButton("OpenPictureButton", canvas, {0.5f, 0.0f}, {0, 300}, {700, 210}, "ButtonWide",
                   "Open a picture", [] { SwitchScene(SceneNames::ByNumberBoard); });
    }
}

}  // namespace colorwood
