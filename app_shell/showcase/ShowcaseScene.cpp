/*
 * Builds one screen of user-interface controls in code and wires their events to a single
 * ShowcaseController on the canvas. BuildShowcaseScene makes the event system, the canvas and the
 * controller, then runs one builder per group of controls, handing the controller to those that
 * take input. Clicks, toggle changes and link taps travel from the control through a listener or
 * LinkOpener to the controller. Two other builders start endless tweens instead. Callbacks that
 * run later hold a Ref and test it before use, because the object behind it may be gone by then.
 */
#include "app_shell/showcase/ShowcaseScene.h"

#include <cmath>
#include <string>

#include "app_shell/kit/SceneKit.h"
#include "app_shell/showcase/ShowcaseController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace colorwood {
namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using namespace engine::ui;
using namespace scenekit;
namespace tween = engine::tween;

// A soft rainbow: hue in [0, 1).
Color Hue(float hue) {
    // Stretches the hue over six sectors: the whole part of h picks which channels are full and
    // empty, and x is the channel that rises or falls within the sector. For hue 0.25, h is 1.5, x
    // is 1 - |1.5 - 1| = 0.5 and sector 1 gives {0.5, 1, 0}, a yellow-green, before the blend with
    // white.
    const float h = hue * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    Color c;
    switch (static_cast<int>(h) % 6) {
        case 0: c = {1, x, 0, 1}; break;
        case 1: c = {x, 1, 0, 1}; break;
        case 2: c = {0, 1, x, 1}; break;
        case 3: c = {0, x, 1, 1}; break;
        case 4: c = {x, 0, 1, 1}; break;
        default: c = {1, 0, x, 1}; break;
    }
    // Pastel: halfway to white, as a child's crayon box.
    return Color::Lerp(c, Color::White(), 0.35f);
}

// Sends a tap on a text's link to the controller; taps elsewhere on the text do nothing.
class LinkOpener : public engine::core::Component, public IPointerClickHandler {
public:
    Ref<ShowcaseController> controller;

    void OnPointerClick(PointerEventData& eventData) override {
        // The text is looked up on the component's own object, so a LinkOpener has to be added to
        // the object that holds the Text, as BuildTexts does.
        Text* text = gameObject()->GetComponent<Text>();
        if (text == nullptr || !controller) return;
        // The result is the index of the link under the pointer; a negative one means the tap
        // missed every link, so index 0 is a valid hit.
        const int link = text->FindIntersectingLink(eventData.position, nullptr);
        if (link >= 0) controller->LinkClicked(text->GetLinkId(link));
    }
};

void BuildTexts(GameObject* canvas, ShowcaseController* controller) {
    RectTransform* title = Place("Title", canvas, {0.5f, 1.0f}, {0, -100}, {1000, 160});
    Text* heading = Label(title->gameObject(), "Colorwood toolkit", 84, Rgb(40, 70, 130));
    // Best fit chooses a size from 40 to 96 that suits the 1000 by 160 box, so the 84 given to
    // Label does not fix the final size.
    heading->SetResizeTextForBestFit(true);
    heading->SetResizeTextMinSize(40);
    heading->SetResizeTextMaxSize(96);

    RectTransform* sizes = Place("TextSizes", canvas, {0.5f, 0.0f}, {0, 100}, {1000, 120});
    Label(sizes->gameObject(),
          "<size=28>small</size>  medium  <size=64>big</size>  <color=#e0508a>pink</color>  "
          "<u>underlined</u>",
          44, Rgb(70, 60, 50));

    RectTransform* linkRect = Place("LinkText", canvas, {0.5f, 0.0f}, {0, 30}, {1000, 70});
    Text* link = Label(linkRect->gameObject(),
                       "Made with love: <link=\"about\"><color=#2f7fe0><u>about us</u></color></link>",
                       36, Rgb(70, 60, 50));
    // Pointer events reach only raycast targets, so without this LinkOpener would never be called.
    link->raycastTarget = true;
    link->gameObject()->AddComponent<LinkOpener>()->controller = Ref<ShowcaseController>(controller);
}

void BuildButtons(GameObject* canvas, ShowcaseController* controller) {
    RectTransform* row = Place("Buttons", canvas, {0.5f, 1.0f}, {0, -330}, {960, 170});
    auto* layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->SetSpacing(40);
    layout->SetChildControlHeight(true);
    layout->SetChildControlWidth(true);
    layout->SetChildForceExpandWidth(true);
    struct Spec {
        const char* name;
        Color color;
    } specs[] = {{"RedButton", Rgb(255, 120, 120)},
                 {"YellowButton", Rgb(255, 214, 90)},
                 {"BlueButton", Rgb(110, 170, 255)}};
    for (const Spec& spec : specs) {
        RectTransform* rect = RectTransform::Create(spec.name, row->gameObject());
        Image* face = Paint(rect, spec.color, true);
        // Drops the six letters of "Button" to get the caption: "RedButton" has 9 letters, so the
        // first 3, "Red", remain. A new name needs the same ending, and one shorter than six
        // letters would wrap the unsigned subtraction and keep the whole name.
        Label(rect->gameObject(), std::string(spec.name).substr(0, std::string(spec.name).size() - 6), 52,
              Color::White());
        auto* button = rect->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(face);
        // The listener runs long after the loop has ended, so it captures its own copy of the name
        // and a Ref, not references to locals.
        const std::string name = spec.name;
        Ref<ShowcaseController> owner(controller);
        button->onClick.AddListener([owner, name] {
            if (owner) owner->ButtonClicked(name);
        });
    }
}

void BuildToggles(GameObject* canvas, ShowcaseController* controller) {
    RectTransform* row = Place("Toggles", canvas, {0.5f, 1.0f}, {0, -560}, {960, 140});
    auto* group = row->gameObject()->AddComponent<ToggleGroup>();
    group->allowSwitchOff = false;
    const char* names[] = {"SmallToggle", "MediumToggle", "LargeToggle"};
    // The factor (i - 1) centres the three toggles on the row at x = -320, 0 and 320. At 280 wide
    // each, they leave gaps of 40.
    for (int i = 0; i < 3; ++i) {
        RectTransform* rect = Place(names[i], row->gameObject(), {0.5f, 0.5f},
                                    {(i - 1) * 320.0f, 0}, {280, 140});
        Image* back = Paint(rect, Rgb(235, 228, 255), true);
        RectTransform* check = Fill("Checkmark", rect->gameObject(), 18);
        Image* mark = Paint(check, Rgb(150, 110, 230));
        // The same cut as for the buttons, here for the six letters of "Toggle": "SmallToggle"
        // becomes "Small".
        const std::string word = std::string(names[i]).substr(0, std::string(names[i]).size() - 6);
        Label(rect->gameObject(), word, 44, Rgb(60, 40, 110));
        auto* toggle = rect->gameObject()->AddComponent<Toggle>();
        toggle->SetTargetGraphic(back);
        toggle->SetGraphic(mark);
        toggle->SetGroup(group);
        // The group does not allow all toggles to be off, so the first one starts on. Setting it
        // without notification, and before the listener is added, keeps the controller from
        // recording a choice nobody made.
        toggle->SetIsOnWithoutNotify(i == 0);
        const std::string name = names[i];
        Ref<ShowcaseController> owner(controller);
        // Moving the choice within the group changes two toggles, the old one to off and the new
        // one to on, so the flag is passed along with the name.
        toggle->onValueChanged.AddListener([owner, name](bool on) {
            if (owner) owner->ToggleChanged(name, on);
        });
    }
}

void BuildScrollView(GameObject* canvas, ShowcaseController* controller) {
    RectTransform* view = Place("ScrollView", canvas, {0.5f, 1.0f}, {0, -1020}, {960, 700});
    Paint(view, Rgb(255, 250, 240), true);
    RectTransform* viewport = Fill("Viewport", view->gameObject(), 16);
    Paint(viewport, Rgb(250, 240, 225), true);
    // Cuts the tall content to the viewport, so rows scrolled out of it are not drawn over the
    // rest of the screen.
    viewport->gameObject()->AddComponent<Mask>();

    // 60 cells, five to a row, scrolling vertically.
    RectTransform* content = RectTransform::Create("Content", viewport->gameObject());
    // Anchored along the viewport's top edge with the pivot at the top, the content takes the
    // viewport's width and grows downward. The zero in the size delta means no extra width, and
    // position zero shows the first row.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.0f});
    constexpr int kCells = 60, kColumns = 5;
    constexpr float kCell = 160, kSpacing = 22, kPadding = 18;
    // Must agree with what the grid lays out, since the scroll range follows from it: 36 of
    // padding, 12 rows of 160 and 11 gaps of 22 give 36 + 1920 + 242 = 2198. The integer division
    // needs kCells to be a multiple of kColumns, or the last, partly filled row is not counted.
    const float height = kPadding * 2 + (kCells / kColumns) * kCell + (kCells / kColumns - 1) * kSpacing;
    content->SetSizeDelta({0, height});
    content->SetAnchoredPosition({0, 0});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({kCell, kCell});
    grid->SetSpacing({kSpacing, kSpacing});
    // The padding is cast to int here but used as a float in the height, so kPadding should stay a
    // whole number for the two to match.
    grid->SetPadding({static_cast<int>(kPadding), static_cast<int>(kPadding), static_cast<int>(kPadding),
                      static_cast<int>(kPadding)});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // Five columns need 5 * 160 + 4 * 22 + 36 = 924, which fits the view's width of 960. A wider
    // cell or another column has to be checked against that.
    grid->SetConstraintCount(kColumns);
    grid->SetChildAlignment(TextAnchor::UpperCenter);
    for (int i = 0; i < kCells; ++i) {
        RectTransform* cell = RectTransform::Create("Cell" + std::to_string(i + 1), content->gameObject());
        // The cast makes this a float division; with integers every cell would get hue 0. The
        // largest value is 59/60, so the hue stays below 1 and the last cell does not repeat the
        // first one's red.
        Image* face = Paint(cell, Hue(static_cast<float>(i) / kCells), true);
        Label(cell->gameObject(), std::to_string(i + 1), 56, Rgb(80, 70, 90));
        auto* button = cell->gameObject()->AddComponent<Button>();
        button->SetTargetGraphic(face);
        Ref<ShowcaseController> owner(controller);
        // Captures i by value and reports it from 1, so the number the controller gets is the one
        // written on the cell.
        button->onClick.AddListener([owner, i] {
            if (owner) owner->CellClicked(i + 1);
        });
    }

    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    scroll->horizontal = false;
    scroll->vertical = true;
}

void BuildFillImage(GameObject* canvas) {
    RectTransform* back = Place("FillBack", canvas, {0.0f, 0.0f}, {200, 330}, {260, 260});
    Paint(back, Rgb(230, 230, 230));
    RectTransform* rect = Fill("FillImage", back->gameObject(), 10);
    Image* fill = Paint(rect, Rgb(120, 210, 140));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Radial360);
    // The tween reads its start value from the image, so this makes the ring grow from empty to
    // full.
    fill->SetFillAmount(0.0f);
    const Ref<Image> target(fill);
    // Runs from 0 to 1 over a duration of 2.0 and, as a yoyo, back again, so a full cycle takes
    // 4.0. With -1 loops it never finishes by itself; the guard turns false once the image is
    // gone.
    tween::TweenManager::Main()
        .To([target] { return target ? target->fillAmount() : 0.0f; },
            [target](float v) {
                if (target) target->SetFillAmount(v);
            },
            1.0f, 2.0f)
        .SetEase(tween::Ease::InOutQuad)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetTarget(fill)
        .SetGuard([target] { return static_cast<bool>(target); });
}

void BuildMaskedPanel(GameObject* canvas) {
    RectTransform* panel = Place("MaskedPanel", canvas, {0.5f, 0.0f}, {0, 330}, {260, 260});
    Paint(panel, Rgb(255, 236, 200));
    panel->gameObject()->AddComponent<Mask>();
    // A sun bigger than the panel: only the part inside shows.
    RectTransform* sun = Place("Sun", panel->gameObject(), {1.0f, 1.0f}, {-40, -40}, {300, 300});
    Paint(sun, Rgb(255, 200, 60));
    // At 420 wide the hill overhangs the 260 wide panel, so it tests the mask as the sun does.
    RectTransform* hill = Place("Hill", panel->gameObject(), {0.5f, 0.0f}, {0, 0}, {420, 160});
    Paint(hill, Rgb(120, 200, 110));
}

void BuildFadingGroup(GameObject* canvas) {
    RectTransform* rect = Place("FadingGroup", canvas, {1.0f, 0.0f}, {-200, 330}, {260, 260});
    auto* group = rect->gameObject()->AddComponent<CanvasGroup>();
    // The group is only for show, so it lets pointer events through to whatever lies behind it.
    group->blocksRaycasts = false;
    Paint(rect, Rgb(255, 170, 200));
    for (int i = 0; i < 3; ++i) {
        // Dots 60 wide at x = -75, 0 and 75 stand 15 apart.
        RectTransform* dot = Place("Dot" + std::to_string(i + 1), rect->gameObject(), {0.5f, 0.5f},
                                   {(i - 1) * 75.0f, 0}, {60, 60});
        Paint(dot, Color::White());
    }
    // Only the group's alpha is tweened; the panel and its dots fade together because a canvas
    // group applies its alpha to everything below it. The fade goes down to 0.15, so the group
    // never vanishes completely.
    const Ref<CanvasGroup> target(group);
    tween::TweenManager::Main()
        .To([target] { return target ? target->alpha() : 1.0f; },
            [target](float v) {
                if (target) target->SetAlpha(v);
            },
            0.15f, 1.5f)
        .SetEase(tween::Ease::InOutCubic)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetTarget(group)
        .SetGuard([target] { return static_cast<bool>(target); });
}

}  // namespace

void BuildShowcaseScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("ShowcaseCanvas");
    // Created before the builders run, as they need the pointer. It sits on the canvas and so goes
    // away with it.
    auto* controller = canvas->AddComponent<ShowcaseController>();

    // Siblings are drawn in the order they are created, so the background comes first and the
    // header second, or they would cover the controls.
    Paint(Fill("Background", canvas), Rgb(255, 248, 232));
    RectTransform* header = RectTransform::Create("Header", canvas);
    header->SetAnchors({0, 1}, {1, 1});
    header->SetPivot({0.5f, 1.0f});
    header->SetSizeDelta({0, 200});
    header->SetAnchoredPosition({0, 0});
    Paint(header, Rgb(140, 205, 255));

    BuildTexts(canvas, controller);
    BuildButtons(canvas, controller);
    BuildToggles(canvas, controller);
    BuildScrollView(canvas, controller);
    BuildFillImage(canvas);
    BuildMaskedPanel(canvas);
    BuildFadingGroup(canvas);
}

}  // namespace colorwood
