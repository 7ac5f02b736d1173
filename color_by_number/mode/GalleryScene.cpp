/*
 * Builds the picture gallery of the by-number mode in code: background, title, back and coin
 * buttons, a scrolling view, and one grid page plus one tab for each catalog category. The tiles,
 * labels and scroll view are handed to a ByNumberGameManager on the canvas, and button taps go
 * back to it through a shared handle. The manager is therefore created before the controls, and
 * the first category is shown only after the loop has registered the pages.
 */
#include <string>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/ImageManager.h"
#include "color_by_number/mode/ByNumberGameManager.h"
#include "color_by_number/mode/ByNumberImageInfo.h"
#include "color_by_number/mode/ByNumberScenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace colorwood::bynumber {

using engine::core::GameObject;
using engine::core::Ref;
using engine::ui::RectTransform;
using namespace scenekit;

namespace {

// Used both for the tile's own size and for the grid's cells, so a change here keeps the two in
// step.
constexpr engine::core::Vector2 kCell{310, 310};

// A tile: a white card with the picture, the coin badge with its price, the promotion badge
// and the spinner of a promotion tile.
ByNumberImageInfo* MakeTile(GameObject* parent, const std::string& name) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetSizeDelta(kCell);
    Paint(rect, Rgb(255, 255, 255), true);
    auto* tile = rect->gameObject()->AddComponent<ByNumberImageInfo>();
    auto* picture = Fill("Picture", rect->gameObject(), 22)->gameObject()->AddComponent<engine::ui::RawImage>();
    // The picture covers most of the card, so it must not catch taps itself; they reach the card
    // that carries the tile component.
    picture->raycastTarget = false;
    tile->image = picture;

    // Anchors count from the lower left, so {1, 0} is the card's lower right corner and the offset
    // moves the badge inwards. The promotion badge uses the opposite corner, {0, 1}.
    RectTransform* coin = Place("CoinIcon", rect->gameObject(), {1, 0}, {-70, 55}, {130, 80});
    Picture(coin, "PanelBar", engine::core::Color{1, 0.95f, 0.7f, 1});
    Picture(Place("Coin", coin->gameObject(), {0, 0.5f}, {32, 0}, {56, 56}), "Coin");
    tile->Price = Label(Place("Price", coin->gameObject(), {0.5f, 0.5f}, {22, 0}, {80, 70})->gameObject(),
                        "0", 42, Rgb(120, 80, 20));
    // The badges and the spinner start hidden; the tile keeps a reference to each so that it can
    // be switched on later.
    coin->gameObject()->SetActive(false);
    tile->CoinIcon = coin->gameObject();

    RectTransform* promo = Place("PromoIcon", rect->gameObject(), {0, 1}, {50, -50}, {70, 70});
    Picture(promo, "IconPlay", Rgb(90, 170, 255));
    promo->gameObject()->SetActive(false);
    tile->PromoIcon = promo->gameObject();
    RectTransform* spinner = Place("Loading", rect->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 120});
    Picture(spinner, "Spinner");
    spinner->gameObject()->SetActive(false);
    tile->Loading = spinner->gameObject();
    return tile;
}

GameObject* MakePage(GameObject* parent, const std::string& name) {
    return TileGrid(name, parent, kCell, 24, {20, 20, 24, 40});
}

}  // namespace

void BuildGalleryScene(engine::core::Scene&) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("GalleryCanvas");
    Sky(canvas, Rgb(190, 220, 255), Rgb(240, 248, 255));
    auto* manager = canvas->AddComponent<ByNumberGameManager>();
    // The button handlers capture this handle by value and test it before each call, so a tap that
    // finds it empty does nothing.
    const Ref<ByNumberGameManager> owner(manager);
    // The sky hangs on the canvas itself, while the controls hang on this inset area, so only the
    // controls are moved by the safe-area fit.
    RectTransform* safe = Fill("SafeArea", canvas);
    FitSafeArea(safe);
    GameObject* area = safe->gameObject();

    Label(Place("Title", area, {0.5f, 1.0f}, {0, -110}, {560, 150})->gameObject(),
          "Color by number", 64, Rgb(235, 95, 140));
    MakeButton("BackButton", area, {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
               [owner] {
                   if (owner) owner->BackToHome();
               },
               true)
        ->gameObject()
        ->AddComponent<BackButton>();
    // The balance; a tap opens the coin panel behind the parental gate.
    AnimatedButton* coins = MakeButton("CoinButton", area, {1, 1}, {-170, -110}, {260, 120},
                                       "PanelBar", "", [owner] {
                                           if (owner) owner->OpenCoinsPanel();
                                       });
    Picture(Place("Coin", coins->gameObject(), {0, 0.5f}, {55, 0}, {90, 90}), "Coin");
    manager->Score = Label(
        Place("ScoreTXT", coins->gameObject(), {0.5f, 0.5f}, {40, 0}, {160, 110})->gameObject(), "0",
        60, Rgb(120, 80, 20));

    RectTransform* view = Place("ImageScroll", area, {0.5f, 0.5f}, {0, -130}, {1040, 1540});
    // Pages are created under this masked viewport, so tiles scrolled past its edges are cut off.
    RectTransform* viewport = Fill("Viewport", view->gameObject());
    Paint(viewport, Rgb(255, 255, 255, 90), true);
    viewport->gameObject()->AddComponent<engine::ui::Mask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->horizontal = false;
    manager->ImageScroll = scroll;
    // The manager gets a factory because MakeTile is private to this source file; promotion tiles
    // thus share the layout of the catalog tiles.
    manager->PromoTemplate = [](GameObject* parent) { return MakeTile(parent, "PromoTile"); };

    const auto* catalog = ImageManager::instance.Get();
    if (catalog == nullptr || catalog->ByNumberCategories.empty()) {
        engine::core::Log::Error("By number: the catalog names no pictures");
    }
    // Stands in when there is no catalog. It must outlive the loop, because categories is a
    // reference bound to it or to the catalog's own list.
    const std::vector<ImageManager::ByNumberCategory> none;
    const auto& categories = catalog ? catalog->ByNumberCategories : none;
    // Tabs share the 1040 units of the scroll view's width, and the lower bound of 1 avoids
    // dividing by zero. With four categories each slot is 260 wide, the centers lie at 150, 410,
    // 670 and 930, and each 230-wide button leaves a gap of 30.
    const float tabWidth = 1040.0f / float(std::max<std::size_t>(1, categories.size()));
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const ImageManager::ByNumberCategory& category = categories[c];
        GameObject* page = MakePage(viewport->gameObject(), category.CategoryName);
        // Pages are appended in catalog order, the same order that numbers the tabs below.
        manager->ImageParent.emplace_back(page);
        for (std::size_t i = 0; i < category.ImageNames.size(); ++i) {
            const std::string& image = category.ImageNames[i];
            ByNumberImageInfo* tile = MakeTile(page, category.CategoryName + "-" + image);
            tile->SetImage(engine::io::Resources::LoadTexture(category.CategoryName + "/" + image),
                           category.CategoryName, image);
            // Replaces the "0" that MakeTile wrote; the price belongs to the category, so its
            // tiles all show the same number.
            tile->Price->SetText(std::to_string(category.Price));
        }
        // Copied into the handler by value, since the tap comes long after the loop variable is
        // gone.
        const int index = int(c);
        MakeButton(category.CategoryName + "Tab", area, {0, 1},
                   {tabWidth * (float(c) + 0.5f) + 20.0f, -250}, {tabWidth - 30, 110}, "ButtonWide",
                   category.CategoryName, [owner, index] {
                       if (owner) owner->ShowCategory(index);
                   });
    }
    // Also reached with an empty catalog, when the loop has added no page.
    manager->ShowCategory(0);
}

}  // namespace colorwood::bynumber
