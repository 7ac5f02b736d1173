/*
 * Builds the coloring board's scene in code: the zoomable picture, the palette strip, the top bar,
 * the result panel and the confetti. ColoringManager is the hub: the builders create widgets and
 * store them in its fields, while button handlers call back into it through a Ref that is tested
 * first. It also receives functions for making color buttons, showing a fill effect and starting
 * the celebration, so those run later, when they are called. The manager must exist before the
 * widgets that refer to it, and siblings are created in the order they should be drawn, back to
 * front.
 */
#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "color_by_number/board/ColorNumbersText.h"
#include "color_by_number/board/CustomImage.h"
#include "color_by_number/board/PanZoom.h"
#include "color_by_number/mode/ByNumberScenes.h"
#include "color_by_number/mode/ClickEvent.h"
#include "color_by_number/mode/ColoringManager.h"
#include "color_by_number/mode/SetColor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/text/Font.h"

namespace colorwood::bynumber {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::ui::RectTransform;
using namespace scenekit;

namespace {

constexpr float kBoardSide = 1000.0f;  // canvas units; the picture is square
// Side of a color button in canvas units; the palette's height and padding are chosen to fit it.
constexpr float kSwatch = 150.0f;

// A white disc with a dark rim on a transparent square, tinted per number.
std::shared_ptr<engine::render::Texture2D> SwatchTexture() {
    // A weak pointer lets the buttons share one texture without keeping it alive: once the last
    // owner lets go, the next call draws it again.
    static std::weak_ptr<engine::render::Texture2D> shared;
    if (auto texture = shared.lock()) return texture;
    constexpr int kSide = 128;
    auto texture = std::make_shared<engine::render::Texture2D>(kSide, kSide);
    std::vector<engine::core::Color32> pixels(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Measured from the pixel's centre, so the disc is symmetric: column 0 lies at -63.5
            // and column 127 at 63.5.
            const float dx = float(x) + 0.5f - kSide / 2.0f, dy = float(y) + 0.5f - kSide / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float outer = kSide / 2.0f - 1.0f, rim = outer - 7.0f;
            // Fades the edge over one pixel. The outer radius is 63, so r = 62.5 gives full alpha,
            // 63 gives half and 63.5 gives none.
            const float alpha = std::clamp(outer - r + 0.5f, 0.0f, 1.0f);
            // The dark rim covers radii above 56. White inside lets a multiplied tint show
            // unchanged.
            const std::uint8_t shade = r > rim ? 70 : 255;
            pixels[std::size_t(y) * kSide + std::size_t(x)] =
                engine::core::Color32{shade, shade, shade, std::uint8_t(alpha * 255.0f)};
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    shared = texture;
    return texture;
}

// A color button: the swatch, its number and the check mark shown once the number is done.
SetColor* MakeColorButton(GameObject* parent) {
    // Everything the SetColor component refers to is created and assigned here, so a caller gets a
    // button whose image, toggle, number and check fields are all set.
    RectTransform* rect = RectTransform::Create("ColorButton", parent);
    rect->SetSizeDelta({kSwatch, kSwatch});
    auto* swatch = rect->gameObject()->AddComponent<engine::ui::Image>();
    swatch->SetTexture(SwatchTexture());
    auto* button = rect->gameObject()->AddComponent<SetColor>();
    button->image = swatch;
    auto* toggle = rect->gameObject()->AddComponent<engine::ui::Toggle>();
    button->toggle = toggle;
    engine::ui::Text* number = Label(rect->gameObject(), "", 70, Rgb(40, 40, 60));
    number->gameObject()->SetName("Number");
    button->DisplayNumber = number;
    RectTransform* check = Place("Check", rect->gameObject(), {0.5f, 0.5f}, {0, 0}, {110, 110});
    Picture(check, "IconCheck", Rgb(40, 160, 70));
    check->gameObject()->SetActive(false);
    button->Check = check->gameObject();
    // The listener holds a Ref rather than the raw pointer, so a toggle change after the button is
    // destroyed does nothing.
    const Ref<SetColor> owner(button);
    toggle->onValueChanged.AddListener([owner](bool on) {
        if (owner) owner->SelectedAnimation(on);
    });
    return button;
}

// The little star that pops up where a shape was filled, in the number's color.
GameObject* MakeFillEffect(GameObject* parent, Vector2 local, Color color) {
    // `local` is an offset from the parent's centre. The star grows from its current scale to 2.2
    // in 0.6 seconds; it is not removed here, so its lifetime is up to whoever receives the
    // returned object.
    RectTransform* rect = Place("FillEffect", parent, {0.5f, 0.5f}, local, {90, 90});
    engine::ui::Image* star = Picture(rect, "IconStar", color);
    // Keeps the star from catching taps meant for the shapes beneath it.
    star->raycastTarget = false;
    const Ref<RectTransform> target(rect);
    engine::tween::TweenManager::Main()
        .To([target] { return target ? target->localScale().x : 1.0f; },
            [target](float v) {
                // Tested on each step because the star may be destroyed while it is still growing.
                if (target) target->SetLocalScale({v, v, 1.0f});
            },
            2.2f, 0.6f)
        .SetTarget(rect)
        .SetGuard(target);
    return rect->gameObject();
}

// The board's layers over the picture rectangle, bottom to top.
void BuildLayers(GameObject* board, ColoringManager* manager) {
    // Each layer fills the same board rectangle, so one picture position falls on the same spot in
    // all of them and they pan and zoom together.
    auto layer = [board](const char* name) {
        return Fill(name, board)->gameObject()->AddComponent<CustomImage>();
    };
    CustomImage* base = layer("BaseLayer");
    CustomImage* special = layer("SpecialLayer");
    // This and the layers above let taps through, because only the base layer carries the
    // ClickEvent.
    special->raycastTarget = false;
    auto* outline = Fill("OutlineImage", board)->gameObject()->AddComponent<engine::ui::RawImage>();
    outline->raycastTarget = false;
    CustomImage* highlight = layer("HighlightLayer");
    highlight->raycastTarget = false;
    // The pattern of the selected number's empty shapes, tiled over the picture.
    if (auto dots = engine::io::Resources::LoadTexture("Patterns/dots")) {
        highlight->SetTexture(dots);
        // Six repeats each way make a tile about 167 canvas units wide on the 1000-unit board. If
        // the texture fails to load, the layer keeps its default look and the board still works.
        highlight->SetUVRect({0, 0, 6, 6});
        highlight->SetColor(Rgb(205, 205, 215));
    }
    auto* numbers = Fill("NumbersText", board)->gameObject()->AddComponent<ColorNumbersText>();
    numbers->raycastTarget = false;
    numbers->SetFont(engine::ui::Font::Default());
    numbers->SetFontSize(40);
    numbers->SetResizeTextMinSize(14);
    numbers->SetResizeTextMaxSize(64);
    numbers->SetLineSpacing(2.0f);
    numbers->SetColor(Rgb(70, 70, 90));
    numbers->MinSizeToShow = 1.6f;

    // Must sit on the base layer's object, the one layer here that still receives taps.
    auto* click = base->gameObject()->AddComponent<ClickEvent>();
    click->image = base;
    click->manager = manager;
    manager->customImage = base;
    manager->SpecialImage = special;
    manager->HighlightImage = highlight;
    manager->NumbersText = numbers;
    manager->OutlineImage = outline;

    // Created after the layers so that it draws over them, and hidden until it is needed. As a
    // child of the board it moves with the picture when that is panned or zoomed.
    RectTransform* hand = Place("Cursor", board, {0.5f, 0.5f}, {0, 0}, {110, 110});
    Picture(hand, "IconStar", Rgb(255, 170, 60))->raycastTarget = false;
    hand->gameObject()->SetActive(false);
    manager->Cursor = hand;
}

// The result panel: the finished picture and what to do with it.
void BuildResultPanel(GameObject* canvas, ColoringManager* manager) {
    const Ref<ColoringManager> owner(manager);
    // Placed on the canvas rather than in the safe area, so the dimming reaches the edges of the
    // screen.
    RectTransform* panel = Fill("GameOverPanel", canvas);
    Paint(panel, Rgb(20, 30, 60, 170), true);
    RectTransform* card = Place("Card", panel->gameObject(), {0.5f, 0.5f}, {0, 60}, {900, 1100});
    Paint(card, Rgb(255, 250, 240));
    auto* picture =
        Place("DisplayImage", card->gameObject(), {0.5f, 0.5f}, {0, 110}, {680, 680})
            ->gameObject()
            ->AddComponent<engine::ui::RawImage>();
    manager->DisplayImage = picture;
    // The four buttons are 170 wide with centres 200 apart, at -300, -100, 100 and 300. That
    // leaves gaps of 30 and a row 770 wide on the 900-wide card.
    MakeButton("SaveButton", card->gameObject(), {0.5f, 0.0f}, {-300, 150}, {170, 170}, "IconSave",
               "", [owner] {
                   if (owner) owner->SaveImageToGallery();
               });
    MakeButton("ShareButton", card->gameObject(), {0.5f, 0.0f}, {-100, 150}, {170, 170},
               "IconShare", "", [owner] {
                   if (owner) owner->ShareImage();
               });
    MakeButton("ReplayButton", card->gameObject(), {0.5f, 0.0f}, {100, 150}, {170, 170}, "IconPlay",
               "", [owner] {
                   if (owner) owner->ReplayColoring();
               });
    MakeButton("CloseResultButton", card->gameObject(), {0.5f, 0.0f}, {300, 150}, {170, 170},
               "IconClose", "", [owner] {
                   if (owner) owner->BackToGamePlay();
               },
               true);
    // Hidden only after its contents are built; the manager gets the panel itself to switch on and
    // off.
    panel->gameObject()->SetActive(false);
    manager->GameOverPanel = panel->gameObject();
}

// The celebration of a finished picture: "Great job!" and confetti raining over the board for
// a few seconds. Returns what starts it.
std::function<void()> BuildConfetti(GameObject* canvas, ColoringManager* manager) {
    RectTransform* layer = Fill("Confetti", canvas);
    Label(Place("Praise", layer->gameObject(), {0.5f, 1.0f}, {0, -330}, {1000, 200})->gameObject(),
          "Great job!", 130, Rgb(235, 95, 140))
        ->raycastTarget = false;
    // Refs, because the returned function keeps its own copy of this list and may outlive the
    // pieces.
    std::vector<Ref<RectTransform>> pieces;
    const Color colors[] = {Rgb(255, 90, 90), Rgb(255, 200, 60), Rgb(90, 200, 120),
                            Rgb(80, 160, 255), Rgb(200, 120, 255)};
    for (int i = 0; i < 30; ++i) {
        // Anchored to the layer's top left corner: x runs across the screen, positive y is above
        // the top edge and negative y is below it.
        RectTransform* piece = Place("Piece", layer->gameObject(), {0, 1}, {0, 0}, {34, 22});
        Paint(piece, colors[i % 5]);
        pieces.emplace_back(piece);
    }
    layer->gameObject()->SetActive(false);
    manager->Confetti = layer->gameObject();
    const Ref<GameObject> confetti(layer->gameObject());
    // Captures copies only, since the locals here are gone by the time it is called. Each call
    // gives the pieces new random places and speeds.
    return [confetti, pieces] {
        if (!confetti) return;
        confetti->SetActive(true);
        auto& tweens = engine::tween::TweenManager::Main();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Ref<RectTransform> piece = pieces[i];
            if (!piece) continue;
            const float x = engine::core::Random::Range(40.0f, 1040.0f);
            // Starts 0 to 300 units above the top edge, so the pieces come into view at different
            // moments.
            piece->SetAnchoredPosition({x, engine::core::Random::Range(0.0f, 300.0f)});
            tweens
                .To([piece] { return piece ? piece->anchoredPosition() : Vector2{}; },
                    [piece](Vector2 v) {
                        // Drifts at most 120 units sideways while falling to 2000 below the top,
                        // at a steady speed.
                        if (piece) piece->SetAnchoredPosition(v);
                    },
                    Vector2{x + engine::core::Random::Range(-120.0f, 120.0f), -2000.0f},
                    engine::core::Random::Range(2.0f, 3.0f))
                .SetEase(engine::tween::Ease::Linear)
                .SetTarget(piece.Get())
                .SetGuard(piece);
        }
        // Longer than the slowest fall of 3 seconds, so the layer is not hidden while its pieces
        // are still moving.
        tweens.Sequence().AppendInterval(3.2f).AppendCallback([confetti] {
            if (confetti) confetti->SetActive(false);
        });
    };
}

}  // namespace

void BuildBoardScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("BoardCanvas");
    Sky(canvas, Rgb(190, 225, 255), Rgb(255, 248, 230));
    // Created before any widget because the handlers below capture a Ref to the manager. It is a
    // separate object, not a child of the canvas.
    GameObject* holder = GameObject::Create("ColoringManager");
    auto* manager = holder->AddComponent<ColoringManager>();
    const Ref<ColoringManager> owner(manager);
    // The board, palette and top bar go inside this rectangle, so a notch or rounded corner does
    // not cover them.
    RectTransform* safe = Fill("SafeArea", canvas);
    FitSafeArea(safe);
    GameObject* area = safe->gameObject();

    // The board in a scroll view: one finger pans it when zoomed, two fingers zoom it.
    RectTransform* view = Place("BoardView", area, {0.5f, 0.5f}, {0, 80},
                                {kBoardSide + 40, kBoardSide + 40});
    Paint(view, Rgb(255, 255, 255), true);
    // Clips the board to the view; without it a zoomed picture would draw over the palette and the
    // top bar.
    view->gameObject()->AddComponent<engine::ui::Mask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetViewport(view);
    RectTransform* board = Place("ParentImage", view->gameObject(), {0.5f, 0.5f}, {0, 0},
                                 {kBoardSide, kBoardSide});
    scroll->SetContent(board);
    auto* panZoom = board->gameObject()->AddComponent<PanZoom>();
    // PanZoom sits on the content object and needs the scroll view that moves it.
    panZoom->scroll = scroll;
    manager->panZoom = panZoom;
    manager->ParentImage = board->gameObject();
    BuildLayers(board->gameObject(), manager);
    // Passed as functions, so nothing is created until the manager calls them with a parent.
    manager->OnCompleteEffect = MakeFillEffect;
    manager->ColorTemplate = MakeColorButton;

    // The palette: one button per number along the bottom.
    RectTransform* strip = Place("ColorsScroll", area, {0.5f, 0.0f}, {0, 190}, {1040, 230});
    Paint(strip, Rgb(255, 255, 255, 150), true);
    strip->gameObject()->AddComponent<engine::ui::Mask>();
    auto* stripScroll = strip->gameObject()->AddComponent<engine::ui::ScrollRect>();
    stripScroll->SetViewport(strip);
    // The palette scrolls sideways only.
    stripScroll->vertical = false;
    RectTransform* colors = RectTransform::Create("ColorsParent", strip->gameObject());
    // Stretched to the strip's full height but with a fixed width, counted from the left edge. The
    // left pivot makes any change of width extend to the right, so the first number stays in
    // place.
    colors->SetAnchors({0, 0}, {0, 1});
    colors->SetPivot({0, 0.5f});
    colors->SetSizeDelta({1040, 0});
    auto* row = colors->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    row->SetSpacing(24);
    // The 40 units above and below leave 230 - 80 = 150, exactly the height of a swatch.
    row->SetPadding({30, 30, 40, 40});
    // The group only positions the buttons; their size stays the one set in MakeColorButton.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildAlignment(engine::ui::TextAnchor::MiddleLeft);
    stripScroll->SetContent(colors);
    manager->ColorsParent = colors->gameObject();
    // Lets at most one of the toggles that join it be on, so a single number is selected at a
    // time.
    manager->ColorsGroup = colors->gameObject()->AddComponent<engine::ui::ToggleGroup>();

    // The top bar.
    MakeButton("BackButton", area, {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
               [owner] {
                   if (owner) owner->Back();
               },
               true)
        ->gameObject()
        ->AddComponent<BackButton>();
    MakeButton("HintButton", area, {0, 1}, {290, -110}, {150, 150}, "IconMagnifier", "", [owner] {
        if (owner) owner->FindUncoloredShape();
    });
    MakeButton("ClearButton", area, {0, 1}, {470, -110}, {150, 150}, "IconUndo", "", [owner] {
        if (owner) owner->Clear();
    });
    MakeButton("ResultButton", area, {0, 1}, {650, -110}, {150, 150}, "IconShare", "", [owner] {
        if (owner) owner->ShowSharePanel();
    });
    // The balance; a tap opens the coin panel behind the parental gate.
    AnimatedButton* coins = MakeButton("CoinButton", area, {1, 1}, {-170, -110}, {260, 120},
                                       "PanelBar", "", [owner] {
                                           if (owner) owner->OpenCoinsPanel();
                                       });
    Picture(Place("Coin", coins->gameObject(), {0, 0.5f}, {55, 0}, {90, 90}), "Coin");
    // Shifted 40 to the right of centre to make room for the coin picture at the left end.
    manager->Score = Label(
        Place("ScoreTXT", coins->gameObject(), {0.5f, 0.5f}, {40, 0}, {160, 110})->gameObject(),
        "0", 60, Rgb(120, 80, 20));
    manager->ScoreDisplay = coins->gameObject();

    // Built after the safe area so the panel covers the board and its controls.
    BuildResultPanel(canvas, manager);
    // Built last so the confetti falls in front of the result panel too. The call creates the
    // hidden layer now; the manager keeps the returned function to start it.
    manager->OnFinished = BuildConfetti(canvas, manager);
}

}  // namespace colorwood::bynumber
