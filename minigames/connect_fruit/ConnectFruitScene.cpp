/*
 * Builds the fruit puzzle's scene in code: canvas, level list, game page, three panels, confetti
 * and fade. It hands references to these objects to one LevelManager, whose methods most of the
 * buttons call; the rules of play are not here. Rows are not built up front: the manager gets a
 * factory, rowTemplate, that makes one on demand. Build order is also drawing order within the
 * canvas, so the pages come before the panels that cover them. The game page, panels, confetti and
 * fade start inactive, which leaves the level list in view.
 */
#include "minigames/connect_fruit/ConnectFruitScene.h"

#include <memory>
#include <string>
#include <vector>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "minigames/connect_fruit/ConnectFruitSound.h"
#include "minigames/connect_fruit/CustomGridLayoutGroup.h"
#include "minigames/connect_fruit/DraggableItem.h"
#include "minigames/connect_fruit/FruitInfo.h"
#include "minigames/connect_fruit/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/ParticleTextures.h"
#include "platform/input/Screen.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::ui::RectTransform;
using namespace scenekit;

namespace {

// The fruit pictures, in id order ("Fruits/<name>").
const char* const kFruits[] = {"apple",     "banana", "blueberry",  "cherries",  "grapes",
                               "kiwi",      "lemon",  "orange",     "peach",     "pear",
                               "pineapple", "plum",   "strawberry", "watermelon"};

// Rows, columns and seconds of each level, easiest first.
const LevelManager::LevelSettings kLevels[] = {
    {2, 1, 30}, {3, 1, 40}, {4, 2, 45}, {4, 2, 40}, {5, 1, 50},  {6, 2, 55},
    {6, 2, 45}, {7, 1, 60}, {8, 2, 65}, {8, 2, 55}, {10, 2, 75}, {12, 3, 90},
};

const char* const kButtonFaces[] = {"ButtonBlue", "ButtonGreen", "ButtonPink", "ButtonPurple",
                                    "ButtonYellow"};

constexpr Color kInk{0.23f, 0.16f, 0.13f, 1.0f};

Vector2 CanvasSize() { return kReference; }

// A row: a card with a container of two halves side by side, and the whole fruit over them
// (hidden until the row is whole).
GameObject* MakeRow(GameObject* grid, Ref<RectTransform> dragLayer) {
    RectTransform* rowRect = RectTransform::Create("FruitRow", grid);
    GameObject* row = rowRect->gameObject();
    auto* info = row->AddComponent<FruitInfo>();
    Paint(Fill("Card", row), Rgb(255, 255, 255, 235));

    // The same 14 margin as FullHolder below, so the whole fruit covers exactly the area of the
    // two halves.
    GameObject* container = Fill("ParentDisplay", row, 14)->gameObject();
    auto* layout = container->AddComponent<engine::ui::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(true);
    info->ParentDisplay = Ref<GameObject>(container);
    // Left is created first because the layout group places children in sibling order; swapping
    // the two would swap the halves on screen.
    for (auto place : {DraggableItem::Place::Left, DraggableItem::Place::Right}) {
        const bool left = place == DraggableItem::Place::Left;
        RectTransform* halfRect = RectTransform::Create(left ? "LeftHalf" : "RightHalf", container);
        auto* picture = halfRect->gameObject()->AddComponent<engine::ui::RawImage>();
        auto* half = halfRect->gameObject()->AddComponent<DraggableItem>();
        half->place = place;
        half->image = Ref<engine::ui::RawImage>(picture);
        half->dragLayer = dragLayer;
        (left ? info->LeftDisplay : info->RightDisplay) = Ref<DraggableItem>(half);
    }
    GameObject* holder = Fill("FullHolder", row, 14)->gameObject();
    auto* whole = holder->AddComponent<engine::ui::RawImage>();
    // It lies over the halves, so as a touch target it would take the touches meant for them.
    whole->raycastTarget = false;
    info->FullDisplay = Ref<engine::ui::RawImage>(whole);
    info->FullHolder = Ref<GameObject>(holder);
    holder->SetActive(false);
    return row;
}

// A panel over the game page: a dim backdrop that takes every touch (so nothing below it,
// the rows included, can be played) and a board in the middle.
GameObject* MakePanel(const std::string& name, GameObject* parent, const std::string& title,
                      GameObject** board) {
    RectTransform* rect = Fill(name, parent);
    // The last argument makes the backdrop a touch target; without it, touches would reach the
    // page behind.
    Paint(rect, Rgb(20, 20, 40, 150), true);
    RectTransform* boardRect = Place("Board", rect->gameObject(), {0.5f, 0.5f}, {0, 0}, {880, 900});
    Picture(boardRect, "Panel", Color::White(), true)->SetPreserveAspect(false);
    Label(
        Place("Title", boardRect->gameObject(), {0.5f, 1.0f}, {0, -170}, {760, 220})->gameObject(),
        title, 110, Rgb(235, 95, 140));
    if (board) *board = boardRect->gameObject();
    // The returned object is the backdrop with the board inside it, so one SetActive brings up
    // both.
    rect->gameObject()->SetActive(false);
    return rect->gameObject();
}

AnimatedButton* Button(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 at,
                       Vector2 size, const std::string& art, const std::string& label,
                       std::function<void()> onClick) {
    AnimatedButton* button =
        MakeButton(name, parent, anchor, at, size, art, label, std::move(onClick));
    // The puzzle plays its own sounds for its buttons.
    button->DisableSound = true;
    return button;
}

// Confetti in screen pixels, over the game page: a burst from the top of the screen, or a
// gentle endless fall.
GameObject* MakeConfetti(const std::string& name, bool burst) {
    const float w = static_cast<float>(engine::input::Screen::width());
    const float h = static_cast<float>(engine::input::Screen::height());
    // The particles live in screen pixels, so canvas lengths are scaled by this. If the screen
    // were 960 pixels high and the canvas 1920 units, unit would be 0.5 and a star of 24 to 48
    // units would be 12 to 24 pixels.
    const float unit = h / CanvasSize().y;  // screen pixels per canvas unit
    engine::core::ConstructionScope building;
    GameObject* object = GameObject::Create(name);
    // The burst starts a little above mid-height and is thrown upwards; the fall starts 2 percent
    // above the top edge, so its stars come in from out of sight.
    object->transform()->SetLocalPosition({w * 0.5f, burst ? h * 0.55f : h * 1.02f, 0.0f});
    auto* confetti = object->AddComponent<engine::fx::ParticleSystem>();
    confetti->screenOverlay = true;
    confetti->sortingOrder = 5;
    confetti->additive = false;
    confetti->texture = engine::fx::ParticleTextures::Star();
    confetti->startColorMin = Rgb(255, 90, 120);
    confetti->startColorMax = Rgb(90, 200, 255);
    confetti->startSize = {24.0f * unit, 48.0f * unit};
    // Negative y pulls down. The endless fall replaces this with a weaker pull further on, so this
    // assignment has to stay ahead of that one.
    confetti->gravity = {0.0f, -900.0f * unit};
    // Enough for both kinds: the burst emits 120 + 80 = 200 in all, and the fall has at most about
    // 40 per second times 4 seconds = 160 alive.
    confetti->maxParticles = 240;
    confetti->colorOverLifetime = engine::fx::Gradient(
        {{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, Color{1, 1, 1, 0}}});
    if (burst) {
        confetti->bursts = {{0.0f, 120}, {0.6f, 80}};
        // Has to outlast 0.6, the time of the second burst.
        confetti->duration = 1.2f;
        confetti->startSpeed = {500.0f * unit, 1300.0f * unit};
        confetti->directionDegrees = 90.0f;
        confetti->spreadDegrees = 120.0f;
        confetti->startLifetime = {1.5f, 2.5f};
        confetti->drag = 0.6f;
    } else {
        confetti->loop = true;
        confetti->rateOverTime = 40.0f;
        // Half the width around a centre at w * 0.5 spreads the stars from edge to edge.
        confetti->shapeRadius = w * 0.5f;
        confetti->startSpeed = {80.0f * unit, 200.0f * unit};
        confetti->directionDegrees = -90.0f;
        confetti->spreadDegrees = 40.0f;
        confetti->gravity = {0.0f, -120.0f * unit};
        confetti->startLifetime = {3.0f, 4.0f};
    }
    object->SetActive(false);
    return object;
}

}  // namespace

void BuildConnectFruitScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("MainCanvas");
    Sky(canvas, Rgb(255, 200, 160), Rgb(255, 245, 230));
    auto* group = canvas->AddComponent<engine::ui::CanvasGroup>();
    GameObject* soundObject = GameObject::Create("ConnectFruitSound");
    soundObject->AddComponent<ConnectFruitSound>();

    auto* manager = canvas->AddComponent<LevelManager>();
    // The button handlers capture this Ref by value and test it, so a click after the manager is
    // gone does nothing.
    const Ref<LevelManager> owner(manager);
    manager->MainCanvas = Ref<engine::ui::CanvasGroup>(group);
    for (const char* fruit : kFruits) {
        if (auto picture = engine::io::Resources::LoadTexture(std::string("Fruits/") + fruit)) {
            // A missing picture leaves no gap: the later ones move up by one, so an index into
            // Fruites is not always an index into kFruits.
            manager->Fruites.push_back(picture);
        } else {
            engine::core::Log::Error(std::string("ConnectFruit: the fruit picture ") + fruit +
                                     " is missing; the levels use the others");
        }
    }
    manager->levelSettings.assign(std::begin(kLevels), std::end(kLevels));
    for (const char* face : kButtonFaces) {
        if (auto texture = engine::io::Resources::LoadTexture(std::string("UI/") + face)) {
            // A missing face is dropped without a log entry, so maskLevelButton may hold fewer
            // than five textures, or none.
            manager->maskLevelButton.push_back(texture);
        }
    }

    // The level list.
    GameObject* levels = Fill("LevelsPage", canvas)->gameObject();
    manager->LevelsPage = Ref<GameObject>(levels);
    Label(Place("Title", levels, {0.5f, 1.0f}, {0, -300}, {1000, 200})->gameObject(), "Fruit pairs",
          130, Rgb(235, 95, 140));
    Label(Place("Hint", levels, {0.5f, 1.0f}, {0, -450}, {1000, 110})->gameObject(),
          "Put the halves together!", 64, Rgb(120, 90, 200));
    // The buttons and levelSettings both come from kLevels, so a level added to the table gets a
    // button too.
    const int count = static_cast<int>(std::size(kLevels));
    for (int i = 0; i < count; ++i) {
        // Three columns 320 apart and rows 300 apart. Button 5 (i = 4) has i % 3 = 1 and i / 3 =
        // 1, so it lands at x 0, y 30; button 12 lands at x 320, y -570. A thirteenth level would
        // open a fifth row at y -870.
        const float x = static_cast<float>(i % 3 - 1) * 320.0f;
        const float y = 330.0f - static_cast<float>(i / 3) * 300.0f;
        AnimatedButton* button =
            Button("LevelButton" + std::to_string(i + 1), levels, {0.5f, 0.5f}, {x, y}, {250, 250},
                   "ButtonBlue", std::to_string(i + 1), {});
        Picture(Place("Lock", button->gameObject(), {1.0f, 0.0f}, {-40, 40}, {90, 90}), "Lock");
        // Order counts: entry i here belongs to entry i of levelSettings.
        manager->levelsButton.emplace_back(button);
    }
    MakeButton(
        "BackButton", levels, {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
        [owner] {
            if (owner) owner->Back();
        },
        true)
        ->gameObject()
        ->AddComponent<BackButton>();

    // The game page.
    GameObject* game = Fill("GamePlayPage", canvas)->gameObject();
    manager->GamePlayPage = Ref<GameObject>(game);
    Button("PauseButton", game, {0, 1}, {110, -110}, {150, 150}, "IconPause", "", [owner] {
        if (owner) owner->OnClickPause();
    });
    manager->LevelDisplay = Ref<engine::ui::Text>(
        Label(Place("LevelDisplay", game, {0.5f, 1.0f}, {0, -110}, {520, 140})->gameObject(),
              "LEVEL-1", 90, Rgb(235, 95, 140)));
    RectTransform* clock = Place("Countdown", game, {0.5f, 1.0f}, {0, -260}, {240, 130});
    Picture(clock, "Badge", Rgb(255, 255, 255))->SetPreserveAspect(false);
    manager->countdownDisplay = Ref<engine::ui::Text>(Label(clock->gameObject(), "0", 80, kInk));
    AnimatedButton* coins =
        Button("CoinsButton", game, {1, 1}, {-170, -110}, {280, 130}, "ButtonYellow", "", [owner] {
            if (owner) owner->OpenCoinsPanel();
        });
    Picture(Place("Coin", coins->gameObject(), {0, 0.5f}, {60, 0}, {90, 90}), "Coin");
    manager->CoinsScore = Ref<engine::ui::Text>(Label(
        Place("ScoreTXT", coins->gameObject(), {0.5f, 0.5f}, {40, 0}, {180, 110})->gameObject(),
        "0", 64, kInk));
    RectTransform* gridRect = Fill("FruitesParent", game);
    // Keeps the rows clear of the screen edges and, with 360 at the top, of the level name, clock
    // and coins above them.
    gridRect->SetOffsetMin({60, 70});
    gridRect->SetOffsetMax({-60, -360});
    auto* grid = gridRect->gameObject()->AddComponent<CustomGridLayoutGroup>();
    // Only the kind of constraint is fixed here. The number of columns is not set, as it differs
    // per level, from 1 to 3 in kLevels.
    grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetSpacing({30, 30});
    grid->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    manager->parentImage = Ref<CustomGridLayoutGroup>(grid);
    manager->FruitesParent = Ref<GameObject>(gridRect->gameObject());
    const Ref<RectTransform> dragLayer(canvas->GetComponent<RectTransform>());
    // Stored, not called: a row is made when the manager asks for one, under the parent it passes.
    // The lambda holds dragLayer by value, since it outlives this function.
    manager->rowTemplate = [dragLayer](GameObject* parent) { return MakeRow(parent, dragLayer); };
    game->SetActive(false);

    // The panels over the game page.
    GameObject* board = nullptr;
    // Each MakePanel call overwrites board, so a panel's buttons have to be added before the next
    // panel is made.
    GameObject* pause = MakePanel("PausePanel", canvas, "Pause", &board);
    Button("PauseContinueButton", board, {0.5f, 0.5f}, {0, 60}, {520, 180}, "ButtonGreen", "Go on",
           [owner] {
               if (owner) owner->ClosePausePanel();
           });
    Button("PauseRestartButton", board, {0.5f, 0.5f}, {-140, -180}, {220, 200}, "ButtonPink", "",
           [owner] {
               if (owner) owner->OnClickRestart();
           });
    // The button has no label, so an icon is laid on it. FindChild looks the button up by name:
    // renaming it above means renaming it here.
    Picture(Place("Icon", board->FindChild("PauseRestartButton"), {0.5f, 0.5f}, {0, 0}, {110, 110}),
            "IconUndo");
    Button("PauseLevelsButton", board, {0.5f, 0.5f}, {140, -180}, {220, 200}, "ButtonBlue", "",
           [owner] {
               if (owner) owner->ReturnToLevelsButtons();
           });
    Picture(Place("Icon", board->FindChild("PauseLevelsButton"), {0.5f, 0.5f}, {0, 0}, {110, 110}),
            "IconHome");
    manager->PausePanel = Ref<GameObject>(pause);

    GameObject* failed = MakePanel("FailedPanel", canvas, "Time's up!", &board);
    Label(Place("Hint", board, {0.5f, 0.5f}, {0, 60}, {760, 140})->gameObject(), "Try again!", 80,
          Rgb(120, 90, 200));
    // Centres at -140 and 140 with a width of 220 leave 60 units between the two lower buttons.
    Button("FailedRestartButton", board, {0.5f, 0.5f}, {-140, -180}, {220, 200}, "ButtonGreen", "",
           [owner] {
               if (owner) owner->OnClickRestart();
           });
    Picture(
        Place("Icon", board->FindChild("FailedRestartButton"), {0.5f, 0.5f}, {0, 0}, {110, 110}),
        "IconUndo");
    Button("FailedLevelsButton", board, {0.5f, 0.5f}, {140, -180}, {220, 200}, "ButtonBlue", "",
           [owner] {
               if (owner) owner->ReturnToLevelsButtons();
           });
    Picture(Place("Icon", board->FindChild("FailedLevelsButton"), {0.5f, 0.5f}, {0, 0}, {110, 110}),
            "IconHome");
    manager->FailedPanel = Ref<GameObject>(failed);

    GameObject* winner = MakePanel("WinnerPanel", canvas, "", &board);
    manager->BoardWinnerPanel = Ref<RectTransform>(board->GetComponent<RectTransform>());
    manager->LevelCompletedDisplay =
        Ref<engine::ui::Text>(Label(board->FindChild("Title"), "LEVEL\n1", 100, Rgb(235, 95, 140)));
    // The title has two lines on this panel, so its box grows from 220 to 280 units and moves down
    // by 30.
    if (auto* title = board->FindChild("Title")->GetComponent<RectTransform>()) {
        title->SetAnchoredPosition({0, -200});
        title->SetSizeDelta({760, 280});
    }
    for (int i = 0; i < 3; ++i) {
        // The stars stand 230 apart, at x -230, 0 and 230, with the middle one 40 higher than its
        // neighbours.
        RectTransform* star =
            Place("Star" + std::to_string(i + 1), board, {0.5f, 0.5f},
                  {static_cast<float>(i - 1) * 230.0f, i == 1 ? 90.0f : 50.0f}, {200, 200});
        Picture(star, "IconStar", Rgb(255, 215, 70));
        manager->Stars.emplace_back(star->gameObject());
    }
    Button("WinnerNextButton", board, {0.5f, 0.5f}, {-140, -220}, {220, 200}, "ButtonGreen", "",
           [owner] {
               if (owner) owner->OnClickNextLevel();
           });
    Picture(Place("Icon", board->FindChild("WinnerNextButton"), {0.5f, 0.5f}, {0, 0}, {110, 110}),
            "IconPlay");
    Button("WinnerLevelsButton", board, {0.5f, 0.5f}, {140, -220}, {220, 200}, "ButtonBlue", "",
           [owner] {
               if (owner) owner->ReturnToLevelsButtons();
           });
    Picture(Place("Icon", board->FindChild("WinnerLevelsButton"), {0.5f, 0.5f}, {0, 0}, {110, 110}),
            "IconHome");
    manager->WinnerPanel = Ref<GameObject>(winner);

    // These are objects of their own outside the canvas. Their positions and sizes are pixels
    // worked out from the screen size at build time, so a later change of that size is not
    // followed.
    manager->Confetti1 = Ref<GameObject>(MakeConfetti("Confetti1", true));
    manager->Confetti2 = Ref<GameObject>(MakeConfetti("Confetti2", false));

    // The fade, over everything of the scene.
    GameObject* fadeCanvas = MakeCanvas("FadeCanvas", 20);
    // Transparent and a touch target, like the panel backdrops. While active it would take the
    // touches for everything beneath it even when nothing can be seen, so it starts inactive.
    engine::ui::Image* fade = Paint(Fill("FadeEffect", fadeCanvas), Color{0, 0, 0, 0}, true);
    fade->gameObject()->SetActive(false);
    manager->fadeEffect = Ref<engine::ui::Image>(fade);

    // Only the two pages are listed; the sky, the panels and the fade are not.
    manager->mSafeArea = {Ref<RectTransform>(levels->GetComponent<RectTransform>()),
                          Ref<RectTransform>(game->GetComponent<RectTransform>())};
}

}  // namespace colorwood
