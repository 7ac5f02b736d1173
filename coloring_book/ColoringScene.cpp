/*
 * Builds the whole coloring scene in code: the camera object with its zoom and drag, the canvas
 * with the drawing area, the two bars, the scrolling item list and the finish panel.
 * BuildColoringScene creates the parts and hands them to CanvasManager and DrawManager as Refs,
 * and the buttons call back into these through callbacks that test their Ref first. Colors are
 * built at once, while patterns and stickers are left as builders stored in the DrawManager.
 * Creation order matters, since later siblings are drawn over earlier ones.
 */
#include "coloring_book/ColoringScene.h"

#include <string>
#include <type_traits>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/ImageManager.h"
#include "coloring_book/ActionBurst.h"
#include "coloring_book/BrushSizePanel.h"
#include "coloring_book/CameraDrag.h"
#include "coloring_book/CameraZoom.h"
#include "coloring_book/CanvasManager.h"
#include "coloring_book/ColorPalette.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/SelectColor.h"
#include "coloring_book/SelectPattern.h"
#include "coloring_book/SelectSticker.h"
#include "coloring_book/SelectionRing.h"
#include "coloring_book/ToolToggleTap.h"
#include "coloring_book/ShareManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::ui::RectTransform;
using namespace scenekit;

namespace {

constexpr float kTopBarHeight = 200.0f;
constexpr float kBottomBarHeight = 440.0f;
constexpr float kItemSize = 130.0f;
constexpr float kItemGap = 18.0f;
constexpr float kToolSize = 150.0f;
// The ring around the picked item is this much wider than the item.
constexpr float kRingMargin = 36.0f;

// A tool toggle of the bottom bar: its icon on a round face, a check that shows while it is on.
engine::ui::Toggle* ToolToggle(const std::string& name, GameObject* parent, float x, const std::string& art,
                               engine::ui::ToggleGroup* group) {
    // Centred 330 units above the bottom edge and 150 high, the toggle covers 255 to 405, clear of
    // the item list below it, which ends at 215.
    RectTransform* rect = Place(name, parent, {0.5f, 0}, {x, 330}, {kToolSize, kToolSize});
    engine::ui::Image* face = Picture(rect, "ButtonYellow", Color::White(), true);
    Picture(Place("Icon", rect->gameObject(), {0.5f, 0.5f}, {0, 0}, {98, 98}), art);
    engine::ui::Image* check = Picture(Place("Checkmark", rect->gameObject(), {1, 1}, {-22, -22}, {54, 54}), "IconCheck");
    auto* toggle = rect->gameObject()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(face);
    toggle->SetGraphic(check);
    toggle->toggleTransition = engine::ui::Toggle::ToggleTransition::None;
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetGroup(group);
    return toggle;
}

// One list of the tool list: items side by side from the left edge of the viewport, behind
// them the ring that marks the picked one, and the group that keeps one of its toggles on.
RectTransform* ItemList(const std::string& name, RectTransform* viewport, int count) {
    RectTransform* list = Place(name, viewport->gameObject(), {0, 0.5f}, {0, 0}, {0, kItemSize + 40});
    // With the pivot on its left edge, the list grows to the right from the viewport's edge when
    // its width is set.
    list->SetPivot({0, 0.5f});
    list->SetAnchoredPosition({0, 0});
    // One gap before each item and one after the last: 36 items take 36 × 148 + 18 = 5346 units.
    list->SetSizeDelta({static_cast<float>(count) * (kItemSize + kItemGap) + kItemGap, kItemSize + 40});
    // Made before the items, the ring is the first child and so is drawn behind them. Its margin
    // of 18 units on each side equals the gap, so around an item it reaches just to the neighbors.
    RectTransform* ring =
        Place("SelectionRing", list->gameObject(), {0, 0.5f}, {0, 0}, {kItemSize + kRingMargin, kItemSize + kRingMargin});
    Picture(ring, "SelectionRing");
    ring->gameObject()->SetActive(false);
    list->gameObject()->AddComponent<SelectionRing>()->ring = Ref<RectTransform>(ring);
    list->gameObject()->AddComponent<engine::ui::ToggleGroup>();
    return list;
}

// The toggle of an item in its list's group: on while the item is the picked one. It has no
// look of its own (the ring shows the pick), and a locked item's toggle waits for the coins.
engine::ui::Toggle* ItemToggle(RectTransform* item, bool locked) {
    auto* toggle = item->gameObject()->AddComponent<engine::ui::Toggle>();
    toggle->SetTargetGraphic(nullptr);
    toggle->transition = engine::ui::Selectable::Transition::None;
    toggle->toggleTransition = engine::ui::Toggle::ToggleTransition::None;
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetInteractable(!locked);
    // The group is looked up on the parent, so the item has to be a direct child of a list made by
    // ItemList.
    toggle->SetGroup(item->gameObject()->parent()->GetComponent<engine::ui::ToggleGroup>());
    return toggle;
}

RectTransform* ItemRect(const std::string& name, RectTransform* list, int index) {
    // Positions are those of the item's centre: index 0 lies at 18 + 65 = 83 and index 2 at 18 + 2
    // × 148 + 65 = 379. The items sit 8 units below the middle of the list.
    return Place(name, list->gameObject(), {0, 0.5f},
                 {kItemGap + static_cast<float>(index) * (kItemSize + kItemGap) + kItemSize * 0.5f, -8},
                 {kItemSize, kItemSize});
}

// The coin lock of an item: a coin with the price, shown while the item is for sale.
GameObject* CoinLock(RectTransform* item, int price, Ref<engine::ui::Text>& priceText) {
    // The lock hangs over the item's lower edge, from 15 units below it to 35 above. The caller
    // gets the whole lock as the result and the price's text through priceText, so a button can
    // hide the one and write the other.
    RectTransform* lock = Place("CoinsIcon", item->gameObject(), {0.5f, 0}, {0, 10}, {110, 50});
    Paint(lock, Rgb(255, 255, 255, 220));
    Picture(Place("Coin", lock->gameObject(), {0, 0.5f}, {25, 0}, {44, 44}), "Coin");
    engine::ui::Text* text =
        Label(Place("Price", lock->gameObject(), {1, 0.5f}, {-32, 0}, {64, 50})->gameObject(), std::to_string(price), 34,
              Rgb(120, 80, 20));
    priceText = Ref<engine::ui::Text>(text);
    return lock->gameObject();
}

void BuildColors(RectTransform* list, CanvasManager* manager, DrawManager* canvas) {
    const auto colors = ColorPalette::Colors();
    Ref<SelectColor> first;
    // The index is place, name and ID in one, and CanvasManager looks up the registry entry by
    // that ID. Reordering the palette would therefore give stored unlocks to other colors.
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const PaletteColor& c = colors[i];
        RectTransform* rect = ItemRect("Color_" + std::to_string(i), list, static_cast<int>(i));
        engine::ui::Image* swatch = Picture(rect, "Swatch", Color::White(), true);
        if (c.isGlitter)
            Picture(Place("Sparkle", rect->gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 80}), "IconStar", Rgb(255, 255, 255, 200));
        // The toggle takes the tap before the button, so the button's pick has the last word.
        engine::ui::Toggle* toggle = ItemToggle(rect, c.LockedByCoin);
        auto* button = rect->gameObject()->AddComponent<SelectColor>();
        button->toggle = Ref<engine::ui::Toggle>(toggle);
        button->_image = Ref<engine::ui::Image>(swatch);
        button->SetColor(c.color.ToColor(), c.isGlitter, static_cast<int>(i));
        button->Price = c.Price;
        button->LockedByCoin = c.LockedByCoin;
        if (c.LockedByCoin) button->CoinsIcon = Ref<GameObject>(CoinLock(rect, c.Price, button->PriceText));
        manager->colorButtons.emplace_back(button);
        if (i == 0) first = Ref<SelectColor>(button);
    }
    // Color 0 has no price, so this pick does not land on a locked color. The DrawManager decides
    // when it is made.
    canvas->PickFirstColor = [first] {
        if (first) first->Set();
    };
}

// The pattern or sticker buttons of the catalog, built the first time their list is shown.
template <class Button, class Entry, class Field>
void FillList(RectTransform* list, const std::vector<Entry>& entries, Field picture, const std::string& prefix) {
    // Stays null when each entry is unavailable or locked; nothing is picked then.
    Button* firstFree = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        RectTransform* rect = ItemRect(prefix + std::to_string(i), list, static_cast<int>(i));
        if (e.Unavailable) {
            // A broken catalog entry keeps its place (its position is its id) but can be neither
            // chosen nor bought.
            Paint(rect, Rgb(225, 220, 230), false);
            Label(rect->gameObject(), "?", 60, Rgb(150, 140, 160));
            continue;
        }
        Paint(rect, Rgb(255, 255, 255), true);
        auto* raw = Place("Picture", rect->gameObject(), {0.5f, 0.5f}, {0, 6}, {kItemSize - 16, kItemSize - 16})
                        ->gameObject()
                        ->template AddComponent<engine::ui::RawImage>();
        // The picture lets taps through to the white face below it, which belongs to the button's
        // own object.
        raw->raycastTarget = false;
        // Pattern buttons are toggles of their list's group; sticker buttons are not.
        engine::ui::Toggle* toggle = nullptr;
        // The toggle is added before the button here too, as with the colors. Both button types
        // need a toggle member, as the assignment below is compiled for either.
        if constexpr (std::is_same_v<Button, SelectPattern>) toggle = ItemToggle(rect, e.LockedByCoins);
        auto* button = rect->gameObject()->template AddComponent<Button>();
        if (toggle) button->toggle = Ref<engine::ui::Toggle>(toggle);
        button->rawImage = Ref<engine::ui::RawImage>(raw);
        if (e.LockedByCoins) button->CoinsIcon = Ref<GameObject>(CoinLock(rect, e.Coins, button->PriceText));
        // The member pointer picks the entry's Pattern or Sticker, which lets one body serve both
        // lists. The lock and its price text are attached first, so they are there when SetImage
        // passes on the state and the price.
        button->SetImage((e.*picture).Get(), static_cast<int>(i), e.LockedByCoins, e.Coins);
        if (!firstFree && !button->LockedByCoin) firstFree = button;
    }
    // The list opens with a choice made: the first item that can be used is pressed in code.
    if (firstFree) firstFree->OnClick(false);
}

}  // namespace

// Uses the ImageManager for the pattern and sticker lists but goes on without it;
// CanvasManager::Init then returns to the home screen.
void BuildColoringScene(engine::core::Scene&) {
    MakeEventSystem();
    // The main camera looks at the page in canvas units; it draws nothing itself (the canvas
    // shows the part of the picture it sees), it is the view the zoom and the drag move.
    GameObject* eye = GameObject::Create("Main Camera");
    auto* mainCamera = eye->AddComponent<engine::render::Camera>();
    // Only the camera component is off. Its object stays active, so the zoom and the drag on it
    // still get their updates.
    mainCamera->SetEnabled(false);
    auto* zoom = eye->AddComponent<CameraZoom>();
    auto* drag = eye->AddComponent<CameraDrag>();
    zoom->targetCamera = Ref<engine::render::Camera>(mainCamera);
    drag->targetCamera = Ref<engine::render::Camera>(mainCamera);
    GameObject* root = MakeCanvas("MainCanvas");
    Sky(root, Rgb(255, 225, 235), Rgb(255, 248, 236));
    auto* manager = root->AddComponent<CanvasManager>();

    // The drawing area, between the bars, fitted into the safe area.
    RectTransform* safe = Fill("SafeArea", root);
    FitSafeArea(safe);
    RectTransform* area = Fill("CustomSize", safe->gameObject());
    // In a safe area of 1080 by 1920 units this leaves 1040 by 1280 for the page. CanvasManager
    // passes this rectangle to the drag, whose vertical limits depend on its margins.
    area->SetOffsetMin({20, kBottomBarHeight});
    area->SetOffsetMax({-20, -kTopBarHeight});
    // Paper under the picture takes the touches; the picture itself is the part in view.
    Paint(area, Rgb(250, 248, 244), true);
    // Starts with no size and takes no touches; they fall through to the paper, whose object
    // carries the DrawManager.
    auto* preview = Place("PreviewImage", area->gameObject(), {0.5f, 0.5f}, {0, 0}, {0, 0})
                        ->gameObject()
                        ->AddComponent<engine::ui::RawImage>();
    preview->raycastTarget = false;
    auto* canvas = area->gameObject()->AddComponent<DrawManager>();
    canvas->_CustomSize = Ref<RectTransform>(area);
    canvas->PreviewImage = Ref<engine::ui::RawImage>(preview);
    canvas->cam = Ref<engine::render::Camera>(mainCamera);
    manager->cameraZoom = Ref<CameraZoom>(zoom);
    manager->cameraDrag = Ref<CameraDrag>(drag);
    canvas->glitterTexture = engine::io::Resources::LoadTexture("Glitter/sparkle");
    // Repeat lets the sparkles tile when the texture coordinates run past the edge. Without the
    // texture the scene is still built.
    if (canvas->glitterTexture) canvas->glitterTexture->wrapMode = engine::render::TextureWrapMode::Repeat;
    manager->drawManager = Ref<DrawManager>(canvas);
    const Ref<DrawManager> draw(canvas);
    const Ref<CanvasManager> owner(manager);

    // The top bar.
    GameObject* top = Place("TopBar", safe->gameObject(), {0.5f, 1}, {0, -kTopBarHeight / 2}, {1080, kTopBarHeight})->gameObject();
    // Buttons made here call a DrawManager method that takes no arguments. The bar is captured by
    // reference, which holds because the helper is used only inside this function.
    auto button = [&](const char* name, float x, const char* art, void (DrawManager::*op)(), bool isClose = false) {
        return MakeButton(name, top, {0.5f, 0.5f}, {x, 0}, {130, 130}, art, "",
                          [draw, op] {
                              if (draw) (draw.Get()->*op)();
                          },
                          isClose);
    };
    // The back key leaves the page as this button does.
    button("BackButton", -460, "IconBack", &DrawManager::BackWithoutSave, true)->gameObject()->AddComponent<BackButton>();
    AnimatedButton* undo = button("UndoButton", -320, "IconUndo", &DrawManager::Undo);
    AnimatedButton* redo = button("RedoButton", -180, "IconRedo", &DrawManager::Redo);
    button("ClearButton", -40, "IconTrash", &DrawManager::Clear);
    // ZoomMode takes an argument, so this button cannot use the helper above.
    MakeButton("ZoomButton", top, {0.5f, 0.5f}, {100, 0}, {130, 130}, "IconMagnifier", "", [draw] {
        if (draw) draw->ZoomMode(true);
    });
    button("ValideButton", 240, "IconCheck", &DrawManager::Valide);
    canvas->UndoButton = Ref<AnimatedButton>(undo);
    canvas->RedoButton = Ref<AnimatedButton>(redo);

    // The coin balance, and the coin panel behind the parental gate.
    RectTransform* coins = Place("CoinsButton", top, {0.5f, 0.5f}, {430, 0}, {200, 80});
    Paint(coins, Rgb(255, 255, 255, 220), true);
    coins->gameObject()->AddComponent<AnimatedButton>()->onClick.AddListener([owner] {
        if (owner) owner->OpenCoinsPanel();
    });
    Picture(Place("Coin", coins->gameObject(), {0, 0.5f}, {40, 0}, {64, 64}), "Coin");
    manager->Score = Ref<engine::ui::Text>(
        Label(Place("Score", coins->gameObject(), {1, 0.5f}, {-65, 0}, {120, 80})->gameObject(), "0", 44, Rgb(120, 80, 20)));

    // The tool toggles.
    GameObject* bottom = Fill("BottomBar", safe->gameObject())->gameObject();
    auto* tools = bottom->AddComponent<engine::ui::ToggleGroup>();
    engine::ui::Toggle* brush = ToolToggle("BrushToggle", bottom, -440, "IconBrush", tools);
    engine::ui::Toggle* fill = ToolToggle("fillToggle", bottom, -285, "IconFill", tools);
    engine::ui::Toggle* pattern = ToolToggle("PatternToggle", bottom, -130, "IconPattern", tools);
    engine::ui::Toggle* sticker = ToolToggle("StickerToggle", bottom, 25, "IconSticker", tools);
    canvas->BrushToggle = Ref<engine::ui::Toggle>(brush);
    canvas->fillToggle = Ref<engine::ui::Toggle>(fill);
    canvas->PatternToggle = Ref<engine::ui::Toggle>(pattern);
    canvas->StickerToggle = Ref<engine::ui::Toggle>(sticker);
    // Within the group, changing tools reports twice: the old toggle with false and the new one
    // with true.
    brush->onValueChanged.AddListener([draw](bool on) { if (draw) draw->Brush(on); });
    fill->onValueChanged.AddListener([draw](bool on) { if (draw) draw->Fill(on); });
    pattern->onValueChanged.AddListener([draw](bool on) { if (draw) draw->PatternMode(on); });
    sticker->onValueChanged.AddListener([draw](bool on) { if (draw) draw->StickerMode(on); });
    // A value change is not reported when the tapped toggle is already on and stays on, so the tap
    // hook passes true itself, whatever the toggle's state. The four methods share one signature,
    // which the list of pairs needs.
    for (auto [toggle, op] : {std::pair{brush, &DrawManager::Brush}, std::pair{fill, &DrawManager::Fill},
                              std::pair{pattern, &DrawManager::PatternMode}, std::pair{sticker, &DrawManager::StickerMode}})
        toggle->gameObject()->AddComponent<ToolToggleTap>()->onTap = [draw, op] {
            if (draw) (draw.Get()->*op)(true);
        };
    canvas->BrushSizePanel = Ref<RectTransform>(BrushSizePanel::Make(bottom, {310, 330}, canvas));

    // The burst of stars after each action, in canvas units on the screen.
    const Ref<engine::ui::Canvas> mainCanvas(root->GetComponent<engine::ui::Canvas>());
    // The scale is read at each burst, not once here, so it follows a change of screen size;
    // without a canvas it is 1.
    canvas->Effect = [mainCanvas](engine::core::Vector3 at) {
        return ActionBurst::Make(at, mainCanvas ? mainCanvas->scaleFactor() : 1.0f);
    };

    // The item list: colors, patterns and stickers in one scroll view.
    RectTransform* list = Place("ToolsScrollRect", bottom, {0.5f, 0}, {0, 120}, {1040, kItemSize + 60});
    RectTransform* viewport = Fill("Viewport", list->gameObject());
    // The mask cuts the lists to the shape of this panel, so the panel has to be painted for the
    // mask to have a shape.
    Paint(viewport, Rgb(255, 255, 255, 150), true);
    viewport->gameObject()->AddComponent<engine::ui::Mask>();
    auto* scroll = list->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
    canvas->ToolsScrollRect = Ref<engine::ui::ScrollRect>(scroll);

    RectTransform* colors = ItemList("ColorsParent", viewport, static_cast<int>(ColorPalette::Colors().size()));
    canvas->ColorsParent = Ref<RectTransform>(colors);
    BuildColors(colors, manager, canvas);
    scroll->SetContent(colors);
    // Without a catalog both counts are 0 and the lists are just one gap wide. The widths are
    // fixed here but FillList reads the entries later, so the catalog must keep its length in
    // between.
    const ImageManager* catalog = ImageManager::instance.Get();
    const std::size_t patternCount = catalog ? catalog->patterns.size() : 0;
    const std::size_t stickerCount = catalog ? catalog->stickers.size() : 0;
    RectTransform* patterns = ItemList("PatternParent", viewport, static_cast<int>(patternCount));
    RectTransform* stickers = ItemList("StickerParent", viewport, static_cast<int>(stickerCount));
    patterns->gameObject()->SetActive(false);
    stickers->gameObject()->SetActive(false);
    canvas->PatternParent = Ref<RectTransform>(patterns);
    canvas->StickerParent = Ref<RectTransform>(stickers);
    const Ref<RectTransform> patternList(patterns);
    const Ref<RectTransform> stickerList(stickers);
    // FillList adds to the list without looking for earlier items, so a second call would lay a
    // second set over the first.
    canvas->BuildPatterns = [patternList] {
        if (patternList && ImageManager::instance)
            FillList<SelectPattern>(patternList.Get(), ImageManager::instance->patterns, &ImageManager::Patterns::Pattern,
                                    "Pattern_");
    };
    canvas->BuildStickers = [stickerList] {
        if (stickerList && ImageManager::instance)
            FillList<SelectSticker>(stickerList.Get(), ImageManager::instance->stickers, &ImageManager::Stickers::Sticker,
                                    "Sticker_");
    };

    // The finish panel.
    RectTransform* share = Fill("SharePanel", root);
    Paint(share, Rgb(0, 0, 0, 150), true);
    RectTransform* shown = Place("ShareDisplay", share->gameObject(), {0.5f, 0.5f}, {0, 120}, {800, 1000});
    canvas->ShareDisplay = Ref<engine::ui::RawImage>(shown->gameObject()->AddComponent<engine::ui::RawImage>());
    MakeButton("BackToGamePlayButton", share->gameObject(), {0.5f, 0.5f}, {-250, -560}, {150, 150}, "IconBack", "",
               [draw] { if (draw) draw->BackToGamePlay(); }, true);
    // The ShareManager lives on the root, not on the panel, so hiding the panel does not switch it
    // off.
    auto* sharing = root->AddComponent<ShareManager>();
    canvas->shareManager = Ref<ShareManager>(sharing);
    const Ref<ShareManager> sharer(sharing);
    MakeButton("SaveToGalleryButton", share->gameObject(), {0.5f, 0.5f}, {0, -560}, {150, 150}, "IconSave", "",
               [sharer] { if (sharer) sharer->SaveToGallery(); });
    MakeButton("ShareMyArtButton", share->gameObject(), {0.5f, 0.5f}, {250, -560}, {150, 150}, "IconShare", "",
               [sharer] { if (sharer) sharer->ShareYourArt(true); });
    // What became of a save or a share, for a few seconds above the buttons.
    RectTransform* said = Place("ShareMessage", share->gameObject(), {0.5f, 0.5f}, {0, -420}, {900, 110});
    Paint(said, Rgb(255, 255, 255, 230));
    sharing->Message = Ref<engine::ui::Text>(Label(said->gameObject(), "", 56, Rgb(90, 60, 140)));
    sharing->MessageBox = Ref<GameObject>(said->gameObject());
    said->gameObject()->SetActive(false);
    canvas->SharePanel = Ref<GameObject>(share->gameObject());
    share->gameObject()->SetActive(false);
}

}  // namespace colorwood
