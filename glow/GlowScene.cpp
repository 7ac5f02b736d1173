/*
 * Builds the whole glow mode in code: the catalog, the controller object and four full-size panels
 * for title, pages, painter and sharing. BuildGlowScene runs the helpers in order; each creates
 * its objects under the canvas and stores references to them in GlowGameManager, Painter or
 * GlowShareManager, which then show, hide and fill them. Buttons call back into those components
 * through Ref handles. Tiles and album pages are not made here but handed over as template
 * functions. The panels other than the title start hidden.
 */
#include "glow/GlowScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/sound/SoundManager.h"
#include "glow/ColorsManager.h"
#include "glow/GlowCameraDrag.h"
#include "glow/GlowCameraZoom.h"
#include "glow/GlowGameManager.h"
#include "glow/GlowImageFiles.h"
#include "glow/GlowImageManager.h"
#include "glow/GlowSelectImage.h"
#include "glow/GlowShareManager.h"
#include "glow/NuroNative.h"
#include "glow/Painter.h"
#include "glow/SelectTools.h"
#include "glow/SetToggle.h"
#include "glow/canvas/GlowCanvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace colorwood::glow {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::ui::RectTransform;
using namespace scenekit;

namespace {

const Color kNight = Rgb(14, 12, 34);
const Color kGold = Rgb(255, 230, 120);

// A round button of the interface art that runs onClick; the operation plays its own sound.
AnimatedButton* IconButton(const std::string& name, GameObject* parent, Vector2 anchor,
                           Vector2 position, float size, const std::string& art,
                           std::function<void()> onClick) {
    AnimatedButton* button =
        MakeButton(name, parent, anchor, position, {size, size}, art, "", std::move(onClick));
    button->DisableSound = true;
    return button;
}

// A soft round brush tip with a grain, for the brush tool.
std::shared_ptr<engine::render::Texture2D> MakeBrushTip() {
    // The tip is white throughout and its shape lies in alpha alone. Alpha falls from nearly full
    // in the middle to 0 at the circle that touches the sides.
    constexpr int kSide = 64;
    auto tip = std::make_shared<engine::render::Texture2D>(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The distance from the middle, as a fraction of the half side; the added 0.5 measures
            // from pixel centers. Pixel (31, 31) gives about 0.02 and keeps nearly full alpha,
            // while the corner (0, 0) gives about 1.39, whose negative alpha the clamp turns into
            // 0.
            const float d = std::hypot(x + 0.5f - kSide / 2.0f, y + 0.5f - kSide / 2.0f) / (kSide / 2.0f);
            // A fixed pattern of five levels from 0 to 0.16, repeating every 5 pixels both ways,
            // so the tip is the same each time it is made.
            const float grain = ((x * 7 + y * 13) % 5) * 0.04f;
            const float a = std::clamp(1.0f - d * d - grain, 0.0f, 1.0f);
            tip->SetPixel32(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255.0f)});
        }
    }
    tip->Apply();
    return tip;
}

// What the glow canvas painted, as light over a transparent ground: the page color taken away
// and the rest kept as color and coverage, so it glows over any dark background.
std::shared_ptr<engine::render::Texture2D> AsLight(const GlowCanvas& painting) {
    auto light = std::make_shared<engine::render::Texture2D>(painting.width(), painting.height());
    const engine::core::Color32 page = GlowCanvas::kPageColor;
    // Both pictures have the same width and height, so one index serves both.
    std::span<const engine::core::Color32> in = painting.Pixels();
    std::span<engine::core::Color32> out = light->Pixels();
    for (std::size_t i = 0; i < in.size(); ++i) {
        // A channel darker than the page counts as no light; without the lower bound it would go
        // negative and wrap when stored in a byte.
        const int r = std::max(0, in[i].r - page.r);
        const int g = std::max(0, in[i].g - page.g);
        const int b = std::max(0, in[i].b - page.b);
        // The strongest channel becomes the coverage and the color is scaled up until that channel
        // is 255. An excess over the page of (100, 50, 0) is stored as (255, 127, 0) with alpha
        // 100, which gives back about the same light when blended over black.
        const int a = std::max({r, g, b});
        // The bare page leaves its output pixel as the texture was created, and the divisions
        // below never see a zero.
        if (a == 0) continue;
        out[i] = {static_cast<std::uint8_t>(r * 255 / a), static_cast<std::uint8_t>(g * 255 / a),
                  static_cast<std::uint8_t>(b * 255 / a), static_cast<std::uint8_t>(a)};
    }
    light->Apply();
    return light;
}

// A neon star drawn with the glow canvas itself, for the title.
std::shared_ptr<engine::render::Texture2D> NeonStar(int side, engine::core::Color32 color,
                                                    float width) {
    GlowCanvas painting;
    // Gives nullptr when the canvas cannot be opened; the callers hand the result on to SetTexture
    // untested.
    if (!painting.Open(side, side, {}, {}, {})) return nullptr;
    painting.SetColor(color);
    painting.SetLineWidth(width);
    // The radii are shares of the side, so the star scales with it and the margin leaves room for
    // the glow. For a side of 280 the middle is 140, the outer radius 100.8 and the inner one
    // about 45.4.
    const float c = side * 0.5f;
    const float outer = side * 0.36f;
    const float inner = outer * 0.45f;
    std::vector<TelvaDrawing::Vector2> points;
    // Eleven points for a ten-cornered outline: the last one lies a full turn after the first and
    // closes it. The angle starts at 90 degrees and grows by 36, with even points on the outer
    // radius and odd ones on the inner.
    for (int i = 0; i <= 10; ++i) {
        const float angle = 3.14159265f * (0.5f + 0.2f * static_cast<float>(i));
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back({c + r * std::cos(angle), c + r * std::sin(angle)});
    }
    // The outline is drawn as one finger stroke: down on the first point, dragged through the
    // others, and up on the last. The color and width are set before the stroke starts.
    painting.TouchDown(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) painting.TouchDragg(points[i]);
    painting.TouchUp(points.back());
    return AsLight(painting);
}

void BuildTitle(GameObject* canvas, GlowGameManager* manager) {
    RectTransform* panel = Fill("TitlePanel", canvas);
    manager->TitlePanel = Ref<GameObject>(panel->gameObject());
    manager->mSafeArea.push_back(Ref<RectTransform>(panel));
    // The button callbacks outlive this function, so they capture a Ref instead of the raw pointer
    // and test it before use; a tap after the manager is gone then does nothing. The other
    // builders follow the same pattern.
    const Ref<GlowGameManager> owner(manager);
    Label(Place("GlowTitle", panel->gameObject(), {0.5f, 1.0f}, {0, -360}, {1000, 220})->gameObject(),
          "Glow painting", 140, kGold);
    RectTransform* star = Place("GlowStar", panel->gameObject(), {0.5f, 0.5f}, {0, 120}, {560, 560});
    auto* starImage = star->gameObject()->AddComponent<engine::ui::RawImage>();
    // The star is decoration and stays out of hit testing, so it cannot take a tap meant for
    // something else.
    starImage->raycastTarget = false;
    starImage->SetTexture(NeonStar(280, {255, 70, 200, 255}, 9.0f));
    IconButton("PlayButton", panel->gameObject(), {0.5f, 0.5f}, {0, -330}, 300, "IconPlay",
               [owner] {
                   if (owner) owner->Play();
               });
    AnimatedButton* glowBack = MakeButton("BackButton", panel->gameObject(), {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
               [owner] {
                   if (owner) owner->BackToMain();
               },
               true);
    glowBack->DisableSound = true;
    glowBack->gameObject()->AddComponent<BackButton>();
    IconButton("CoinsButton", panel->gameObject(), {1, 1}, {-230, -110}, 110, "Coin", [owner] {
        if (owner) owner->OpenCoinsPanel();
    });
    manager->Score = Ref<engine::ui::Text>(
        Label(Place("Score", panel->gameObject(), {1, 1}, {-110, -110}, {150, 100})->gameObject(),
              "0", 64, kGold));
}

// Builds one gallery tile and hands its parts to a GlowSelectImage. The picture and price start as
// placeholders; nothing here reads the catalog, so the caller that receives the tile has to fill
// it.
GlowSelectImage* MakeTile(GameObject* page, int album, int image) {
    const std::string name = "Album" + std::to_string(album) + "_Image" + std::to_string(image);
    RectTransform* cell = Place(name, page, {0.5f, 0.5f}, {0, 0}, {300, 400});
    Paint(cell, Rgb(40, 30, 80), true);
    auto* tile = cell->gameObject()->AddComponent<GlowSelectImage>();
    RectTransform* picture = Place("_Image", cell->gameObject(), {0.5f, 0.5f}, {0, 0}, {240, 336});
    auto* raw = picture->gameObject()->AddComponent<engine::ui::RawImage>();
    // The picture covers most of the cell; kept out of hit testing, it lets the tap reach the
    // button on the cell.
    raw->raycastTarget = false;
    tile->_Image = Ref<engine::ui::RawImage>(raw);
    RectTransform* coin = Place("CoinIcon", cell->gameObject(), {1, 1}, {-60, -50}, {100, 80});
    Picture(Place("Coin", coin->gameObject(), {0, 0.5f}, {20, 0}, {60, 60}), "Coin");
    tile->Price = Ref<engine::ui::Text>(Label(
        Place("Price", coin->gameObject(), {1, 0.5f}, {-20, 0}, {70, 70})->gameObject(), "0", 40, kGold));
    tile->CoinIcon = Ref<GameObject>(coin->gameObject());
    RectTransform* badge = Place("PromoBadge", cell->gameObject(), {0, 1}, {50, -50}, {80, 80});
    Picture(badge, "Badge");
    tile->_PromoImage = Ref<GameObject>(badge->gameObject());
    // The coin and the promotion badge both start hidden, so a tile shows neither until one is
    // switched on through the references stored above.
    coin->gameObject()->SetActive(false);
    badge->gameObject()->SetActive(false);
    auto* button = cell->gameObject()->AddComponent<engine::ui::Button>();
    const Ref<GlowSelectImage> owner(tile);
    button->onClick.AddListener([owner] {
        if (owner) owner->_ImageClick();
    });
    return tile;
}

// Builds the album tabs and the empty page area. The tabs are made once from AlbumList, so the
// catalog has to be filled before this runs; albums added later would get no tab.
void BuildPages(GameObject* canvas, GlowGameManager* manager, GlowImageManager* catalog) {
    RectTransform* panel = Fill("PagesPanel", canvas);
    manager->PagesPanel = Ref<GameObject>(panel->gameObject());
    manager->mSafeArea.push_back(Ref<RectTransform>(panel));
    const Ref<GlowGameManager> owner(manager);
    AnimatedButton* pagesBack = MakeButton("PagesBackButton", panel->gameObject(), {0, 1}, {110, -110},
                                           {150, 150}, "IconBack", "",
                                           [owner] {
                                               if (owner) owner->BackToMain();
                                           },
                                           true);
    pagesBack->DisableSound = true;
    pagesBack->gameObject()->AddComponent<BackButton>();
    // The album tabs.
    RectTransform* row = Place("AlbumTabs", panel->gameObject(), {0.5f, 1}, {60, -110}, {820, 130});
    auto* group = row->gameObject()->AddComponent<engine::ui::ToggleGroup>();
    // One album stays chosen at all times: tapping the tab that is already on cannot switch it
    // off.
    group->allowSwitchOff = false;
    const int albums = static_cast<int>(catalog->AlbumList.size());
    // The tabs share the 820 units evenly: four albums give a pitch of 205, centers at 102.5,
    // 307.5 and so on, and tabs 189 wide with a gap of 16. The test keeps an empty catalog from
    // dividing by zero.
    const float width = albums > 0 ? 820.0f / static_cast<float>(albums) : 820.0f;
    for (int i = 0; i < albums; ++i) {
        RectTransform* tab = Place("AlbumTab" + std::to_string(i), row->gameObject(), {0, 0.5f},
                                   {width * (i + 0.5f), 0}, {width - 16, 120});
        engine::ui::Image* back = Paint(tab, Rgb(50, 36, 100), true);
        engine::ui::Image* mark = Paint(Fill("Checkmark", tab->gameObject(), 6), Rgb(110, 70, 190));
        engine::ui::Text* name = Label(tab->gameObject(), catalog->AlbumList[i].AlbumName, 48, kGold);
        auto* toggle = tab->gameObject()->AddComponent<engine::ui::Toggle>();
        toggle->SetTargetGraphic(back);
        toggle->SetGraphic(mark);
        toggle->SetGroup(group);
        // Turns the first tab on without raising onValueChanged, so building the scene does not
        // act like a tap on an album.
        toggle->SetIsOnWithoutNotify(i == 0);
        auto* setToggle = tab->gameObject()->AddComponent<SetToggle>();
        // The loop index equals the id that Parse gave the album, so the tab and its album agree.
        setToggle->AlbumID = i;
        setToggle->AlbumName = Ref<engine::ui::Text>(name);
        const Ref<SetToggle> tabOwner(setToggle);
        // Runs for the tab going off as well as for the one coming on; the flag is passed along so
        // that SetToggle can tell them apart.
        toggle->onValueChanged.AddListener([tabOwner](bool on) {
            if (tabOwner) tabOwner->OnValueChanged(on);
        });
    }
    RectTransform* pages = Place("PagesParent", panel->gameObject(), {0.5f, 0.5f}, {0, -60}, {1080, 1500});
    manager->PagesParent = Ref<GameObject>(pages->gameObject());
    // A factory kept by the manager for pages made later. It captures nothing, so it does not
    // depend on objects of this function. Two cells of 300 with a gap of 60 take 660 of the page's
    // 680 units, and three rows of 400 with gaps of 50 take 1300 of its 1400.
    manager->ContentTemplate = [](GameObject* parent, int album) {
        RectTransform* page = Place("Page" + std::to_string(album), parent, {0.5f, 0.5f}, {0, 0}, {680, 1400});
        auto* grid = page->gameObject()->AddComponent<engine::ui::GridLayoutGroup>();
        grid->SetCellSize({300, 400});
        grid->SetSpacing({60, 50});
        grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(2);
        return page->gameObject();
    };
    manager->ImageTemplate = MakeTile;
    // Hidden only after its contents are built; the title is the panel that shows first.
    panel->gameObject()->SetActive(false);
}

void BuildPainterTools(GameObject* panel, Painter* painter) {
    struct Tool {
        const char* name;
        const char* art;
        Painter::Mode mode;
    };
    const Tool tools[] = {{"GlowDrawTool", "IconStar", Painter::Mode::GlowDraw},
                          {"EraserTool", "IconClose", Painter::Mode::Eraser},
                          {"StickerTool", "IconSticker", Painter::Mode::Sticker},
                          {"BucketTool", "IconFill", Painter::Mode::Bucket},
                          {"BrushTool", "IconBrush", Painter::Mode::Brush}};
    RectTransform* row = Place("Tools", panel, {0.5f, 0}, {0, 95}, {1080, 170});
    // Five buttons at a pitch of 216 fill the 1080 units, with centers from 108 to 972. The loop
    // bound must match the table above when a tool is added, and the pitch has to shrink with it.
    for (int i = 0; i < 5; ++i) {
        SelectTools* tool = nullptr;
        // The button is made without an action because its SelectTools component can only be added
        // once the button's object exists; the listener follows below.
        AnimatedButton* button = IconButton(tools[i].name, row->gameObject(), {0, 0.5f},
                                            {108.0f + 216.0f * i, 0}, 150, tools[i].art, {});
        tool = button->gameObject()->AddComponent<SelectTools>();
        tool->mode = tools[i].mode;
        const Ref<SelectTools> owner(tool);
        button->onClick.AddListener([owner] {
            if (owner) owner->OnPointerClick();
        });
        // The painter keeps the tools in table order.
        painter->Tools.push_back(owner);
    }
}

// Builds the color row and the sticker row at the same place in one strip. The colors start
// visible and the stickers hidden, so the two must be switched as a pair or they overlap.
void BuildStrips(GameObject* panel, Painter* painter, GlowImageManager* catalog) {
    RectTransform* strip = Place("Strip", panel, {0.5f, 0}, {0, 250}, {1080, 120});
    Paint(strip, Rgb(30, 24, 64));
    RectTransform* colors = Place("ColorContent", strip->gameObject(), {0.5f, 0.5f}, {0, 0}, {1080, 110});
    colors->gameObject()->AddComponent<engine::ui::ToggleGroup>()->allowSwitchOff = false;
    auto* manager = colors->gameObject()->AddComponent<ColorsManager>();
    // Twelve colors at a pitch of 90 fill the row's 1080 units exactly. A change of the count
    // needs the matching change of the pitch here.
    manager->cs = 1080.0f / 12.0f;
    manager->ColorsCount = 12;
    const Ref<ColorsManager> colorsOwner(manager);
    // Called with a parent, an index and a color to make one cell. The pitch is read at call time,
    // with the same 90 as its fallback. Index 0 is centered at 45 and index 11 at 1035, each cell
    // 80 wide.
    manager->ColorTemplate = [colorsOwner](GameObject* parent, int index, Color color) {
        const float pitch = colorsOwner ? colorsOwner->cs : 90.0f;
        RectTransform* cell = Place(std::to_string(index), parent, {0, 0.5f},
                                    {pitch * (index + 0.5f), 0}, {pitch - 10, 96});
        engine::ui::Image* ring = Paint(cell, Rgb(255, 255, 255), true);
        engine::ui::Image* face = Paint(Fill("Face", cell->gameObject(), 8), color);
        auto* toggle = cell->gameObject()->AddComponent<engine::ui::Toggle>();
        toggle->SetTargetGraphic(face);
        // The white cell is the toggle's mark and the colored face lies 8 units inside it, so the
        // chosen color appears with a white ring.
        toggle->SetGraphic(ring);
        auto* select = cell->gameObject()->AddComponent<GlowSelectColor>();
        select->index = index;
        select->manager = colorsOwner;
        const Ref<GlowSelectColor> owner(select);
        toggle->onValueChanged.AddListener([owner](bool on) {
            // Choosing a color also switches the former one off, which raises this event too; only
            // the toggle that came on may select.
            if (on && owner) owner->OnPointerClick();
        });
        return toggle;
    };
    painter->colorsManager = colorsOwner;
    painter->ColorContent = Ref<GameObject>(colors->gameObject());

    RectTransform* stickers = Place("StickerContent", strip->gameObject(), {0.5f, 0.5f}, {0, 0}, {1080, 110});
    // Twelve cells at a pitch of 90 are what the 1080 units hold, so further catalog stickers get
    // no cell.
    const int count = std::min<int>(12, static_cast<int>(catalog->stickers.size()));
    for (int i = 0; i < count; ++i) {
        RectTransform* cell = Place("Sticker" + std::to_string(i), stickers->gameObject(), {0, 0.5f},
                                    {90.0f * (i + 0.5f), 0}, {84, 84});
        auto* image = Paint(cell, Rgb(255, 255, 255), true);
        // May be empty when the picture is not available. The cell is still made, but its sticker
        // then keeps no PNG bytes, since there is nothing to encode.
        auto texture = catalog->stickers[static_cast<std::size_t>(i)].Sticker.Get();
        image->gameObject()->SetActive(true);
        RectTransform* art = Fill("Art", cell->gameObject(), 4);
        auto* raw = art->gameObject()->AddComponent<engine::ui::RawImage>();
        raw->raycastTarget = false;
        raw->SetTexture(texture);
        auto* sticker = cell->gameObject()->AddComponent<GlowSelectSticker>();
        if (texture) sticker->bytes = GlowImageFiles::EncodePng(*texture);
        // The first sticker is marked as chosen, so there is a selection before the child taps
        // one.
        sticker->Selected = i == 0;
        const Ref<GlowSelectSticker> owner(sticker);
        auto* button = cell->gameObject()->AddComponent<engine::ui::Button>();
        button->onClick.AddListener([owner] {
            if (owner) owner->OnClick();
        });
    }
    painter->StickerContent = Ref<GameObject>(stickers->gameObject());
    stickers->gameObject()->SetActive(false);
    // Added last, when the sticker cells are in place and the row is already hidden.
    stickers->gameObject()->AddComponent<StickersManager>();
}

// Builds the painter screen from the bottom layer up. Later children are drawn over earlier ones,
// so the canvas comes first, then the bar and tools, and the save, hint and wait panels last;
// moving one of those three earlier would put the tools on top of it.
void BuildPainter(GameObject* canvas, GlowGameManager* manager, NuroNative* nuro,
                  GlowImageManager* catalog) {
    RectTransform* panel = Fill("PaintPanel", canvas);
    manager->PaintPanel = Ref<GameObject>(panel->gameObject());
    manager->mSafeArea.push_back(Ref<RectTransform>(panel));
    Paint(panel, kNight);
    auto* painter = panel->gameObject()->AddComponent<Painter>();
    painter->nuro = Ref<NuroNative>(nuro);
    painter->BrushTexture = MakeBrushTip();
    const Ref<Painter> owner(painter);

    RectTransform* area = Fill("CustomPanel", panel->gameObject());
    // The margins keep the canvas clear of the controls. At the bottom the tools reach up to 180
    // and the strip from 190 to 310, so 320 clears both; at the top, 180 clears the bar of 170.
    area->SetOffsetMin({10, 320});
    area->SetOffsetMax({-10, -180});
    painter->CustomPanel = Ref<RectTransform>(area);
    RectTransform* drawing = Fill("GlowDrawing", area->gameObject());
    auto* raw = drawing->gameObject()->AddComponent<engine::ui::RawImage>();
    raw->raycastTarget = false;
    painter->DrawImage = Ref<engine::ui::RawImage>(raw);

    // The glow camera: the view of the canvas that pinches and drags move (it draws nothing
    // itself; the canvas's picture shows the part it sees). Unzoomed its half-height of 5 is
    // the canvas's; it zooms in to 2 and out to 6.5.
    GameObject* eye = GameObject::Create("Glow Camera");
    auto* glowCamera = eye->AddComponent<engine::render::Camera>();
    glowCamera->SetEnabled(false);
    glowCamera->orthographicSize = Painter::kViewHalfHeight;
    auto* zoom = eye->AddComponent<GlowCameraZoom>();
    zoom->targetCamera = Ref<engine::render::Camera>(glowCamera);
    zoom->cameraScope = {2.0f, 6.5f};
    eye->AddComponent<GlowCameraDrag>()->targetCamera = Ref<engine::render::Camera>(glowCamera);

    // The top bar rests at anchored y 0 (pivot on its top edge) and slides up out of the way
    // while a finger paints.
    RectTransform* bar = Place("TopBar", panel->gameObject(), {0.5f, 1}, {0, -90}, {1080, 170});
    bar->SetPivot({0.5f, 1.0f});
    // Set after the pivot, because the position is measured to the pivot; the -90 passed to Place
    // would leave a bar hanging from its top edge 90 units too low.
    bar->SetAnchoredPosition({0, 0});
    painter->TopBar = Ref<GameObject>(bar->gameObject());
    // Leaving goes through the save question: this button only opens SavePanel, and the two
    // buttons there decide whether the painting is kept.
    IconButton("PainterBackButton", bar->gameObject(), {0, 0.5f}, {110, 0}, 140, "IconBack", [owner] {
        if (owner) owner->ShowSavePanel();
    })->gameObject()->AddComponent<BackButton>();
    IconButton("ShareButton", bar->gameObject(), {1, 0.5f}, {-450, 0}, 140, "IconShare", [owner] {
        if (owner) owner->ShareClick();
    });
    IconButton("UndoButton", bar->gameObject(), {1, 0.5f}, {-280, 0}, 140, "IconUndo", [owner] {
        if (owner) owner->Undo();
    });
    IconButton("ClearButton", bar->gameObject(), {1, 0.5f}, {-110, 0}, 140, "IconTrash", [owner] {
        if (owner) owner->ClearDraw();
    });

    RectTransform* sizes = Place("SizeLinePanel", panel->gameObject(), {0, 0.5f}, {90, 0}, {180, 560});
    sizes->SetPivot({0, 0.5f});
    // With the pivot on the left edge, 0 places the panel flush against the screen side, and it
    // replaces the 90 passed to Place, which fitted a centered pivot.
    sizes->SetAnchoredPosition({0, 0});
    Paint(sizes, Rgb(30, 24, 64, 220));
    painter->SizeLinePanel = Ref<GameObject>(sizes->gameObject());
    // The width goes into the button's name, its preview and its callback. The preview dot is
    // twice the width across, so 12, 24 and 48 show as 24, 48 and 96, which still fits the 150
    // wide cell.
    const float widths[] = {12.0f, 24.0f, 48.0f};
    for (int i = 0; i < 3; ++i) {
        const float w = widths[i];
        RectTransform* dot = Place("LineWidth" + std::to_string(static_cast<int>(w)), sizes->gameObject(),
                                   {0.5f, 1}, {0, -100.0f - 180.0f * i}, {150, 150});
        Paint(dot, Rgb(50, 40, 100), true);
        Paint(Place("Dot", dot->gameObject(), {0.5f, 0.5f}, {0, 0}, {w * 2.0f, w * 2.0f}), Rgb(255, 255, 255));
        auto* button = dot->gameObject()->AddComponent<engine::ui::Button>();
        // The width is captured by value, so each button keeps its own after the loop variable is
        // gone.
        button->onClick.AddListener([owner, w] {
            if (owner) owner->setLineWidth(w);
        });
    }

    BuildStrips(panel->gameObject(), painter, catalog);
    BuildPainterTools(panel->gameObject(), painter);

    RectTransform* save = Fill("SavePanel", panel->gameObject());
    Paint(save, Rgb(0, 0, 0, 170), true);
    RectTransform* box = Place("SaveBox", save->gameObject(), {0.5f, 0.5f}, {0, 0}, {860, 620});
    Picture(box, "Panel", Rgb(80, 60, 150));
    Label(Place("SaveQuestion", box->gameObject(), {0.5f, 1}, {0, -150}, {780, 200})->gameObject(),
          "Keep your painting?", 70, kGold);
    IconButton("SaveAndBackButton", box->gameObject(), {0.5f, 0}, {-170, 170}, 200, "IconSave", [owner] {
        if (owner) owner->SaveAndBack();
    });
    IconButton("BackWithoutSaveButton", box->gameObject(), {0.5f, 0}, {170, 170}, 200, "IconClose", [owner] {
        if (owner) owner->BackWithoutSave();
    });
    painter->SavePanel = Ref<GameObject>(save->gameObject());
    // The panel is stored in the painter before it is hidden; the painter needs that reference to
    // show it again.
    save->gameObject()->SetActive(false);

    // The zoom hint: two fingers pinch the page bigger; it waits for its button.
    RectTransform* tuto = Fill("ZoomtutoPanel", panel->gameObject());
    Paint(tuto, Rgb(0, 0, 0, 170), true);
    RectTransform* card = Place("ZoomtutoBox", tuto->gameObject(), {0.5f, 0.5f}, {0, 0}, {860, 700});
    Picture(card, "Panel", Rgb(80, 60, 150));
    Picture(Place("ZoomtutoIcon", card->gameObject(), {0.5f, 1}, {0, -170}, {200, 200}), "IconMagnifier", kGold);
    Label(Place("ZoomtutoText", card->gameObject(), {0.5f, 0.5f}, {0, -20}, {780, 200})->gameObject(),
          "Two fingers make the picture bigger", 60, kGold);
    const Ref<GameObject> tutoPanel(tuto->gameObject());
    IconButton("ZoomtutoOkButton", card->gameObject(), {0.5f, 0}, {0, 140}, 180, "IconCheck", [tutoPanel] {
        // Played here because IconButton turns the button's own sound off and closing the hint
        // calls no operation that would play one.
        SoundManager::Play(Sound::Click);
        if (tutoPanel) tutoPanel->SetActive(false);
    })->gameObject()->AddComponent<BackButton>();
    painter->ZoomtutoPanel = tutoPanel;
    tuto->gameObject()->SetActive(false);

    RectTransform* wait = Fill("WaitPanel", panel->gameObject());
    Paint(wait, Rgb(10, 8, 28, 235), true);
    Label(Place("WaitText", wait->gameObject(), {0.5f, 0.5f}, {0, 160}, {900, 160})->gameObject(),
          "Getting your picture ready", 64, kGold);
    RectTransform* frame = Place("Progress", wait->gameObject(), {0.5f, 0.5f}, {0, -40}, {700, 70});
    Paint(frame, Rgb(60, 50, 120));
    engine::ui::Image* fill = Paint(Fill("FillLoading", frame->gameObject(), 8), Rgb(255, 120, 220));
    // The bar fills sideways by its fill amount rather than by resizing, and starts empty;
    // progress is shown by raising that amount from 0 to 1 through FillLoading.
    fill->SetType(engine::ui::Image::Type::Filled);
    fill->SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    painter->FillLoading = Ref<engine::ui::Image>(fill);
    painter->WaitPanel = Ref<GameObject>(wait->gameObject());
    wait->gameObject()->SetActive(false);

    // The save, hint and wait panels were switched off on their own, so showing the painter later
    // brings back the canvas and tools without them.
    panel->gameObject()->SetActive(false);
}

// The share panel over the painter: the painting, save to the gallery, share, close.
void BuildSharePanel(GameObject* canvas, GlowGameManager* manager, GlowShareManager* sharer) {
    RectTransform* panel = Fill("SharePanel", canvas);
    Paint(panel, Rgb(0, 0, 0, 190), true);
    manager->mSafeArea.push_back(Ref<RectTransform>(panel));
    RectTransform* frame = Place("ShareFrame", panel->gameObject(), {0.5f, 0.5f}, {0, 140}, {880, 1200});
    Paint(frame, Rgb(80, 60, 150));
    auto* image = Fill("ShareImage", frame->gameObject(), 16)->gameObject()->AddComponent<engine::ui::RawImage>();
    image->raycastTarget = false;
    manager->ShareImage = Ref<engine::ui::RawImage>(image);
    // The manager and the sharer hold the same image, so the picture shown in the panel is also
    // the one the sharer refers to. ShareImage has to be set first, or this would copy an empty
    // reference.
    sharer->SharedTexture = manager->ShareImage;
    const Ref<GlowGameManager> owner(manager);
    const Ref<GlowShareManager> share(sharer);
    // Closing belongs to the game manager, while saving and sharing go to the share manager and
    // play their click here, before the call.
    IconButton("CloseSharePanelButton", panel->gameObject(), {0.5f, 0.5f}, {-300, -640}, 180, "IconBack", [owner] {
        if (owner) owner->CloseSharePanel();
    })->gameObject()->AddComponent<BackButton>();
    IconButton("SaveToGalleryButton", panel->gameObject(), {0.5f, 0.5f}, {0, -640}, 180, "IconSave", [share] {
        SoundManager::Play(Sound::Click);
        if (share) share->SaveToGallery();
    });
    IconButton("ShareYourArtButton", panel->gameObject(), {0.5f, 0.5f}, {300, -640}, 180, "IconShare", [share] {
        SoundManager::Play(Sound::Click);
        if (share) share->ShareYourArt();
    });
    RectTransform* said = Place("ShareMessage", panel->gameObject(), {0.5f, 0.5f}, {0, -480}, {880, 110});
    Paint(said, Rgb(255, 255, 255, 230));
    sharer->Message = Ref<engine::ui::Text>(Label(said->gameObject(), "", 56, Rgb(80, 60, 150)));
    sharer->MessageBox = Ref<GameObject>(said->gameObject());
    // The message box starts empty and hidden; the sharer holds both the text and the box, so it
    // can fill the one and show the other.
    said->gameObject()->SetActive(false);
    manager->SharePanel = Ref<GameObject>(panel->gameObject());
    panel->gameObject()->SetActive(false);
}

// A few soft stars behind the title and the pages.
void BuildEffect(GameObject* canvas, GlowGameManager* manager) {
    RectTransform* layer = Fill("PsEffect", canvas);
    // Three star pictures serve six sparks, so each is drawn once and shared by two of them.
    const std::shared_ptr<engine::render::Texture2D> sparks[] = {
        NeonStar(64, {120, 200, 255, 255}, 3.0f), NeonStar(64, {255, 230, 90, 255}, 3.0f),
        NeonStar(64, {200, 120, 255, 255}, 3.0f)};
    const Vector2 at[] = {{-380, 700}, {380, 380}, {-300, -620}, {420, -380}, {0, 820}, {-450, 90}};
    for (int i = 0; i < 6; ++i) {
        // Color and size follow the same remainder: sparks 0 and 3 are 90 across, 1 and 4 are 120,
        // 2 and 5 are 150.
        RectTransform* spark = Place("Spark" + std::to_string(i), layer->gameObject(), {0.5f, 0.5f},
                                     at[i], {90.0f + 30.0f * (i % 3), 90.0f + 30.0f * (i % 3)});
        auto* image = spark->gameObject()->AddComponent<engine::ui::RawImage>();
        image->raycastTarget = false;
        image->SetTexture(sparks[static_cast<std::size_t>(i % 3)]);
    }
    manager->PsEffect = Ref<GameObject>(layer->gameObject());
}

}  // namespace

void BuildGlowScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* catalogObject = GameObject::Create("GlowImageManager");
    auto* catalog = catalogObject->AddComponent<GlowImageManager>();
    // Filled before any panel is built, since the album tabs and sticker cells are made from these
    // lists and are not rebuilt here.
    catalog->Fill(GlowImageManager::Load());

    GameObject* canvas = MakeCanvas("GlowCanvas");
    Sky(canvas, Rgb(20, 14, 48), Rgb(46, 24, 90));
    GameObject* controller = GameObject::Create("GlowGameManager");
    // Created before the painter and the sharer because both are given a reference to this one
    // component.
    auto* nuro = controller->AddComponent<NuroNative>();
    auto* manager = controller->AddComponent<GlowGameManager>();
    // The order of these calls is the drawing order: the stars lie behind everything after them,
    // and the share panel, built last, covers the painter.
    BuildEffect(canvas, manager);
    BuildTitle(canvas, manager);
    BuildPages(canvas, manager, catalog);
    BuildPainter(canvas, manager, nuro, catalog);
    auto* sharer = controller->AddComponent<GlowShareManager>();
    // Set before the panel's buttons are wired to the sharer.
    sharer->nuro = Ref<NuroNative>(nuro);
    BuildSharePanel(canvas, manager, sharer);
}

}  // namespace colorwood::glow
