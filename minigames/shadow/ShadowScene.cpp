/*
 * Builds the whole scene in code: an event system, a canvas carrying the game component, the
 * pictures and sounds, then a category page, a game page and a win panel. The component is added
 * before the pages because their builders store objects in its fields and their buttons call back
 * into it. The button callbacks hold a Ref and test it, so a press after the game is gone does
 * nothing. The slot lists are filled in loop order, which is also the order in which the pictures
 * are presented.
 */
#include "minigames/shadow/ShadowScene.h"

#include <string>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "minigames/shadow/DragGame2.h"
#include "minigames/shadow/DropGame2.h"
#include "minigames/shadow/ManagerGame2.h"
#include "minigames/shadow/SilhouetteMaterial.h"
#include "platform/core/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::ui::Image;
using engine::ui::RectTransform;
using namespace scenekit;

namespace {

// Each name is joined to its folder, as in "Fruits/apple", so an entry must match the name of a
// texture there.
const char* const kFruits[] = {"apple", "banana",    "cherries", "grapes", "lemon",
                               "orange", "pear",     "pineapple", "strawberry", "watermelon"};
const char* const kVegetables[] = {"carrot", "tomato", "broccoli", "eggplant",
                                   "corn",   "pepper", "pumpkin",  "peas"};

// Where the shadows sit on the game page (canvas units from its centre).
const Vector2 kShadowPlaces[ManagerGame2::kSlots] = {{-250, 430}, {250, 430}, {-250, -50}, {250, -50}};
// Where each picture is presented, below the shadows.
constexpr Vector2 kPicturePlace{0, -590};

const engine::core::Color kInk = Rgb(110, 70, 40);

// N is deduced from the array, so names can be added to a list without keeping a count in step.
template <std::size_t N>
std::vector<ManagerGame2::Picture> LoadPictures(const char* folder, const char* const (&names)[N]) {
    std::vector<ManagerGame2::Picture> pictures;
    // A texture that does not load is skipped, so the result can be shorter than the name list;
    // fewer than 4 would leave too few pictures for the four slots to differ.
    for (const char* name : names)
        if (auto texture = engine::io::Resources::LoadTexture(std::string(folder) + "/" + name))
            pictures.push_back(std::move(texture));
    return pictures;
}

// Fills the category page. The heading is anchored to the top edge and the choices to the centre,
// so a taller screen widens the space between them and the heading stays at the top.
void BuildHomeScreen(GameObject* parent, ManagerGame2* game) {
    const Ref<ManagerGame2> owner(game);
    GameObject* home = Fill("HomeScreen", parent)->gameObject();
    game->HomeScreen = Ref<GameObject>(home);
    Label(Place("Title", home, {0.5f, 1}, {0, -330}, {1000, 170})->gameObject(), "Shadow match", 120,
          Rgb(235, 120, 40));
    Label(Place("Subtitle", home, {0.5f, 1}, {0, -470}, {1000, 90})->gameObject(),
          "Which picture makes each shadow?", 56, kInk);
    struct Choice {
        const char* name;
        const char* label;
        const char* art;
        const char* picture;
        float y;
        int id;
    };
    // y counts from the page centre: 120 and -200 are 320 apart, so buttons 250 high leave a gap
    // of 70. The ids must stay the values SetCategory takes for fruits and vegetables.
    for (const Choice& c : {Choice{"FruitsButton", "Fruits", "ButtonPink", "Fruits/strawberry", 120, 1},
                            Choice{"VegetablesButton", "Vegetables", "ButtonGreen", "Vegetables/carrot", -200, 2}}) {
        // Copied out of c because the callback is called long after this loop, when the list c
        // refers to no longer exists.
        const int id = c.id;
        AnimatedButton* button = MakeButton(c.name, home, {0.5f, 0.5f}, {0, c.y}, {760, 250}, c.art,
                                            "", [owner, id] {
                                                if (owner) owner->SetCategory(id);
                                            });
        GameObject* face = button->gameObject();
        // The caption sits 90 to the right of the button's centre to leave room for the icon at
        // the left edge.
        Label(Place("Caption", face, {0.5f, 0.5f}, {90, 0}, {460, 200})->gameObject(), c.label, 80,
              engine::core::Color::White());
        Image* icon = Paint(Place("Icon", face, {0, 0.5f}, {150, 0}, {190, 190}), engine::core::Color::White());
        icon->SetTexture(engine::io::Resources::LoadTexture(c.picture));
        icon->SetPreserveAspect(true);
    }
    // Top right: the wallet's score panel takes the top left.
    // The device's back key does what this button does.
    MakeButton("BackButton", home, {1, 1}, {-110, -110}, {150, 150}, "IconBack", "",
               [owner] {
                   if (owner) owner->BackToHome();
               },
               true)
        ->gameObject()
        ->AddComponent<BackButton>();
}

// Fills the game page. The loop index gives both the slot's name suffix and its position in
// ShadowImages or ColoredImages, so the two stay in step only while each pass adds exactly one
// image.
void BuildGameplayScreen(GameObject* parent, ManagerGame2* game) {
    const Ref<ManagerGame2> owner(game);
    GameObject* play = Fill("GameplayScreen", parent)->gameObject();
    game->GameplayScreen = Ref<GameObject>(play);
    for (int d = 0; d < ManagerGame2::kSlots; ++d) {
        // Slots 420 wide at x -250 and 250 leave 80 between the columns, and rows at 430 and -50
        // leave 60. The lower row ends at -260 while a picture 380 high at -590 begins at -400, so
        // a waiting picture covers no shadow.
        RectTransform* slot = Place("ShadowSlot" + std::to_string(d), play, {0.5f, 0.5f},
                                    kShadowPlaces[d], {420, 420});
        // The frame may stretch to fill the slot, while the shadow is a separate child image so
        // that it can keep its picture's proportions.
        Picture(slot, "Panel", engine::core::Color::White(), true)->SetPreserveAspect(false);
        auto* drop = slot->gameObject()->AddComponent<DropGame2>();
        Image* shadow = Paint(Fill("Shadow", slot->gameObject(), 50), engine::core::Color::White());
        shadow->SetPreserveAspect(true);
        shadow->SetMaterial(SilhouetteMaterial::Make());
        // The drop component sits on the slot and the image on a child, so the component needs
        // this link to reach its shadow.
        drop->Target = Ref<Image>(shadow);
        game->ShadowImages.emplace_back(shadow);
    }
    // Drawn after the shadows, so a dragged picture passes over them.
    for (int i = 0; i < ManagerGame2::kSlots; ++i) {
        RectTransform* slot = Place("PictureSlot" + std::to_string(i), play, {0.5f, 0.5f},
                                    kPicturePlace, {380, 380});
        Image* picture = Paint(Fill("Picture", slot->gameObject()), engine::core::Color::White(), true);
        picture->SetPreserveAspect(true);
        picture->gameObject()->AddComponent<DragGame2>();
        // All the picture slots share one place, so the pictures start hidden; otherwise they
        // would lie stacked on one another.
        picture->gameObject()->SetActive(false);
        game->ColoredImages.emplace_back(picture);
    }
    MakeButton("CategoriesButton", play, {1, 1}, {-110, -110}, {150, 150}, "IconBack", "",
               [owner] {
                   if (owner) owner->BackToCategories();
               },
               true);
}

// The panel hangs from the canvas and not from the safe area, so its translucent backdrop can
// reach the screen edges. It is built after both pages so that it is drawn over them.
void BuildGameOverPanel(GameObject* canvas, ManagerGame2* game) {
    const Ref<ManagerGame2> owner(game);
    RectTransform* panel = Fill("GameOverPanel", canvas);
    Paint(panel, Rgb(40, 30, 20, 150), true);
    RectTransform* board = Place("Board", panel->gameObject(), {0.5f, 0.5f}, {0, 0}, {860, 900});
    Picture(board, "Panel", engine::core::Color::White(), true)->SetPreserveAspect(false);
    Label(Place("WellDone", board->gameObject(), {0.5f, 1}, {0, -150}, {760, 160})->gameObject(),
          "Well done!", 110, Rgb(235, 120, 40));
    // Buttons 170 high placed 200 apart leave 30 between them. A fourth at -960 would fall off the
    // board, which is 900 high.
    MakeButton("ReplayButton", board->gameObject(), {0.5f, 1}, {0, -360}, {620, 170}, "ButtonGreen",
               "Play again", [owner] {
                   if (owner) owner->Replay();
               });
    MakeButton("OtherCategoryButton", board->gameObject(), {0.5f, 1}, {0, -560}, {620, 170},
               "ButtonBlue", "Other pictures", [owner] {
                   if (owner) owner->BackToCategories();
               });
    MakeButton("HomeButton", board->gameObject(), {0.5f, 1}, {0, -760}, {620, 170}, "ButtonPink",
               "Home", [owner] {
                   if (owner) owner->BackToHome();
               });
    // Hidden from the start, since the panel would otherwise lie over the category page.
    panel->gameObject()->SetActive(false);
    game->GameOverPanel = Ref<GameObject>(panel->gameObject());
}

}  // namespace

void BuildShadowScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("MainCanvas");
    Sky(canvas, Rgb(255, 226, 150), Rgb(255, 250, 228));
    auto* game = canvas->AddComponent<ManagerGame2>();
    game->MainCanvas = Ref<RectTransform>(canvas->GetComponent<RectTransform>());
    RectTransform* safe = Fill("SafeArea", canvas);
    game->mSafeArea.emplace_back(safe);

    game->FruitImages = LoadPictures("Fruits", kFruits);
    game->VegetablesImages = LoadPictures("Vegetables", kVegetables);
    for (const auto& picture : game->FruitImages) game->FruitShadows.push_back(SilhouetteMaterial::Of(picture.get()));
    for (const auto& picture : game->VegetablesImages)
        game->VegetablesShadows.push_back(SilhouetteMaterial::Of(picture.get()));
    game->Correct = engine::io::Resources::LoadAudioClip("Sounds/RightAnswer");
    game->Wrong = engine::io::Resources::LoadAudioClip("Sounds/WroungAnswer");
    game->Win = engine::io::Resources::LoadAudioClip("Sounds/WinSound");
    game->effect1 = engine::io::Resources::LoadAudioClip("Sounds/OpenScene");
    game->Click = engine::io::Resources::LoadAudioClip("Sounds/ClickButton");

    BuildHomeScreen(safe->gameObject(), game);
    BuildGameplayScreen(safe->gameObject(), game);
    BuildGameOverPanel(canvas, game);
}

}  // namespace colorwood
