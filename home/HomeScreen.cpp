/*
 * Builds the home screen's widget tree in code and hands the GameManager references to the parts
 * it has to drive. Widgets that exist once are created straight away, while repeated ones (page
 * cells, grids, glow and app tiles) become template functions stored on the manager, each making
 * one object under a given parent. Taps travel the other way: button callbacks hold a checked Ref
 * to the manager or to a panel, so a tap after that object is gone does nothing. Inside the canvas
 * the build order is also the stacking order, with later children drawn over earlier ones.
 */
#include "home/HomeScreen.h"

#include <string>

#include "app_shell/gate/AppLinks.h"
#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/AnimatedButton.h"
#include "app_shell/kit/LoadingAnimator.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/Globale.h"
#include "app_shell/services/ImageManager.h"
#include "cross_promo/MoreGame.h"
#include "cross_promo/TestClick.h"
#include "home/CatalogPicture.h"
#include "home/GameManager.h"
#include "home/LoadManager.h"
#include "home/MyScroll.h"
#include "home/SetCategory.h"
#include "home/SetImage.h"
#include "home/WelcomeCard.h"
#include "platform/core/GameObject.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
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

// Shared by page cells, glow tiles and app tiles, and passed to the grid as its cell size, so a
// change here resizes them all. Three cells and their two gaps take 3 * 300 + 2 * 36 = 972 units
// of width before padding.
constexpr Vector2 kCell{300.0f, 330.0f};
constexpr float kSpacing = 36.0f;

// One page cell: a white card, the picture area, the promotion marker, the coin badge with
// its price and the loading indicator.
GameObject* MakePageCell(GameObject* parent) {
    // Just the size is set; the position is left to the grid the cell is put in.
    RectTransform* rect = RectTransform::Create("Cell", parent);
    rect->SetSizeDelta(kCell);
    // The card is the surface that takes the cell's touches, which is why the picture above it has
    // raycastTarget off.
    Paint(rect, Rgb(255, 255, 255), true);
    RectTransform* picture = Fill("Picture", rect->gameObject(), 14);
    auto* raw = picture->gameObject()->AddComponent<engine::ui::RawImage>();
    raw->raycastTarget = false;
    // FitInParent keeps the picture's shape and makes it as large as the inset area allows. The
    // starting ratio is the cell's own, 300 / 330 or about 0.91.
    auto* fitter = picture->gameObject()->AddComponent<engine::ui::AspectRatioFitter>();
    fitter->SetAspectMode(engine::ui::AspectRatioFitter::AspectMode::FitInParent);
    fitter->SetAspectRatio(kCell.x / kCell.y);

    RectTransform* promo = Place("PromoIcon", rect->gameObject(), {1, 1}, {-40, -40}, {70, 70});
    Picture(promo, "IconStar", Rgb(255, 200, 70));
    // Starts hidden; SetImage gets the reference below through which it can be switched on.
    promo->gameObject()->SetActive(false);

    RectTransform* badge = Place("CoinsIcon", rect->gameObject(), {0.5f, 0}, {0, 48}, {220, 80});
    engine::ui::Image* badgeImage = Paint(badge, Rgb(255, 214, 90, 235));
    Picture(Place("Coin", badge->gameObject(), {0, 0.5f}, {40, 0}, {64, 64}), "Coin");
    RectTransform* price =
        Place("CoinsText", badge->gameObject(), {0.5f, 0.5f}, {30, 0}, {140, 80});
    engine::ui::Text* priceText = Label(price->gameObject(), "0", 50, Rgb(120, 70, 20));
    // Switching off the badge object hides the coin and the price with it, since both are its
    // children. CoinsIcon refers to the Image on this same object, so its gameObject is the one to
    // switch back on.
    badge->gameObject()->SetActive(false);

    // Created after the picture, marker and badge so that it covers them, and left active: a new
    // cell shows the spinner until its Loading object is switched off.
    RectTransform* loading = Fill("Loading", rect->gameObject());
    Paint(loading, Rgb(245, 240, 255, 200));
    RectTransform* spinner =
        Place("Spinner", loading->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 120});
    Picture(spinner, "Spinner");
    spinner->gameObject()->AddComponent<LoadingAnimator>();

    // SetImage finds nothing by name; it works through these references, so a renamed child does
    // no harm but a reference left out here stays empty.
    auto* cell = rect->gameObject()->AddComponent<SetImage>();
    cell->image = Ref<engine::ui::RawImage>(raw);
    cell->PromoIcon = Ref<GameObject>(promo->gameObject());
    cell->CoinsIcon = Ref<engine::ui::Image>(badgeImage);
    cell->CoinsText = Ref<engine::ui::Text>(priceText);
    cell->Loading = Ref<GameObject>(loading->gameObject());
    return rect->gameObject();
}

// The grid container of one category: three cells to a row, growing downwards with its cells.
GameObject* MakeGrid(GameObject* parent) { return TileGrid("Grid", parent, kCell, kSpacing, {24, 24, 30, 30}); }

// The icon area and the loading indicator of a promotion tile, wired to a MoreGame on tile.
MoreGame* AddPromoIcon(RectTransform* tile, float margin) {
    // The tile needs a touchable background before this call, because the Button added below
    // brings no graphic of its own. Both callers paint the tile first.
    RectTransform* picture = Fill("Icon", tile->gameObject(), margin);
    auto* raw = picture->gameObject()->AddComponent<engine::ui::RawImage>();
    raw->raycastTarget = false;
    // Fully transparent at first, so no blank white square shows while there is no icon texture;
    // whatever sets the texture has to raise the alpha too.
    raw->SetColor({1, 1, 1, 0});
    auto* fitter = picture->gameObject()->AddComponent<engine::ui::AspectRatioFitter>();
    fitter->SetAspectMode(engine::ui::AspectRatioFitter::AspectMode::FitInParent);
    // App icons are square. With a margin of 40 a 300 by 330 tile leaves 220 by 250, so the icon
    // becomes 220 by 220; with 24 it becomes 252 by 252.
    fitter->SetAspectRatio(1.0f);
    RectTransform* loading = Fill("Loading", tile->gameObject());
    Paint(loading, Rgb(245, 240, 255, 200));
    RectTransform* spinner =
        Place("Spinner", loading->gameObject(), {0.5f, 0.5f}, {0, 0}, {120, 120});
    Picture(spinner, "Spinner");
    spinner->gameObject()->AddComponent<LoadingAnimator>();
    auto* button = tile->gameObject()->AddComponent<engine::ui::Button>();
    auto* promo = tile->gameObject()->AddComponent<MoreGame>();
    promo->icon = Ref<engine::ui::RawImage>(raw);
    // MoreGame and the Button sit on the same tile object, so the whole tile is the tap area, not
    // just the icon.
    promo->Download = Ref<engine::ui::Button>(button);
    promo->Loading = Ref<GameObject>(loading->gameObject());
    return promo;
}

// A glow-page tile: the page's picture on a dark card; a tap opens the glow painter. A tile
// past the catalog's glow pages is one of the maker's other apps among them (the more-games
// panel adds those): its icon on the same card, and a tap asks the parental gate before the
// store page opens.
GameObject* MakeGlowTile(GameObject* parent, const Ref<GameManager>& owner) {
    // Read before the new tile is created, so the first tile gets index 0. The parent's child
    // count is the only link between a tile and its page: the parent may hold nothing but these
    // tiles, added in catalog order. With 5 glow pages, calls 1 to 5 make pages 0 to 4 and the
    // sixth makes a promotion tile.
    const int index = parent->childCount();
    // Without an ImageManager the count is 0, so every tile takes the promotion branch and the
    // unchecked instance access further down is never reached.
    const int pages =
        ImageManager::instance ? static_cast<int>(ImageManager::instance->_GlowImages.size()) : 0;
    if (index >= pages) {
        RectTransform* rect = RectTransform::Create("GlowPromoTile", parent);
        rect->SetSizeDelta(kCell);
        // The button art is stretched to the full cell instead of keeping its own proportions.
        Picture(rect, "ButtonPurple", Color::White(), true)->SetPreserveAspect(false);
        // Set here because the glow pages are reached without passing the gate. Tiles of the
        // more-games panel keep the flag's default, as that panel is opened through the gate
        // already.
        AddPromoIcon(rect, 40)->BehindGate = true;
        return rect->gameObject();
    }
    AnimatedButton* button =
        MakeButton("GlowTile", parent, {0.5f, 0.5f}, {0, 0}, kCell, "ButtonPurple", "", [owner] {
            if (owner) owner->Glow();
        });
    auto* raw = Fill("Picture", button->gameObject(), 24)
                    ->gameObject()
                    ->AddComponent<engine::ui::RawImage>();
    // Lets the tap fall through the picture to the button below it.
    raw->raycastTarget = false;
    auto* picture = button->gameObject()->AddComponent<CatalogPicture>();
    picture->image = Ref<engine::ui::RawImage>(raw);
    // The index is below the page count here, so the lookup stays in range.
    picture->Show(ImageManager::instance->_GlowImages[index].GlowImage);
    return button->gameObject();
}

// A modal panel: a dimmed backdrop that takes every touch and a card with a title.
RectTransform* MakePanel(const std::string& name, GameObject* panelCanvas, const std::string& title,
                         Vector2 size) {
    // The backdrop carries the name and is the object to show or hide; the card is its child. The
    // card is what gets returned, since callers add their content to it, and they reach the
    // backdrop through parentRectTransform.
    RectTransform* panel = Fill(name, panelCanvas);
    Paint(panel, Rgb(30, 20, 60, 150), true);
    RectTransform* card = Place("Card", panel->gameObject(), {0.5f, 0.5f}, {0, 0}, size);
    Picture(card, "Panel", Color::White(), true);
    // The title keeps 40 units free on each side: a card 860 wide gets a title 780 wide.
    Label(Place("Title", card->gameObject(), {0.5f, 1}, {0, -90}, {size.x - 80, 120})->gameObject(),
          title, 80, Rgb(235, 95, 140));
    // Hidden from the start; content added to the card afterwards stays hidden with it until the
    // backdrop is activated.
    panel->gameObject()->SetActive(false);
    return card;
}

// Lays out one tab per available category in equal slots across the row. CategoriesPanel is set
// before either early return, because BuildPagesGroup uses it right after this call without a
// check.
void BuildCategoryTabs(GameObject* group, GameManager* manager) {
    // Above the pages area (which keeps 142 units below the safe area's top), between the back
    // button on the left and the sound button on the right.
    constexpr float kRowWidth = 700.0f;
    RectTransform* row = Place("CategoriesPanel", group, {0.5f, 1}, {0, -72}, {kRowWidth, 124});
    auto* toggles = row->gameObject()->AddComponent<engine::ui::ToggleGroup>();
    // Tapping the selected tab again leaves it on, so a chosen category cannot be switched off to
    // none.
    toggles->allowSwitchOff = false;
    manager->CategoriesPanel = Ref<GameObject>(row->gameObject());
    if (!ImageManager::instance) return;
    const auto& categories = ImageManager::instance->Categories;
    // A category the manifest could not describe keeps its id but gets no tab.
    int count = 0;
    // Counted in a pass of its own because the slot width must be known before the first tab is
    // placed.
    for (const auto& category : categories) count += category.Unavailable ? 0 : 1;
    // Also keeps the division below from dividing by zero.
    if (count == 0) return;
    const float width = kRowWidth / static_cast<float>(count);
    int slot = 0;
    for (int i = 0; i < static_cast<int>(categories.size()); ++i) {
        if (categories[i].Unavailable) continue;
        // The centre of the tab's slot. With 4 tabs a slot is 700 / 4 = 175 wide, so slot 1 is
        // centred at 175 * 1.5 = 262.5 and its tab is 163 wide, leaving a gap of 12. The slot
        // number advances for shown tabs alone, so a skipped category leaves no hole.
        const float x = width * (static_cast<float>(slot++) + 0.5f);
        RectTransform* tab = Place("CategoryTab" + std::to_string(i), row->gameObject(), {0, 0.5f},
                                   {x, 0}, {width - 12, 116});
        engine::ui::Image* back = Paint(tab, Rgb(255, 255, 255), true);
        // The inset of 6 leaves the white tab visible as a border around the selection colour.
        engine::ui::Image* mark =
            Paint(Fill("Checkmark", tab->gameObject(), 6), Rgb(255, 150, 185));
        engine::ui::Text* name =
            Label(tab->gameObject(), categories[i].CategoryName, 40, Rgb(90, 60, 130));
        // Long category names shrink to fit their tab, from size 40 down to 22 at the smallest.
        name->SetResizeTextForBestFit(true);
        name->SetResizeTextMinSize(22);
        name->SetResizeTextMaxSize(40);
        auto* toggle = tab->gameObject()->AddComponent<engine::ui::Toggle>();
        toggle->SetTargetGraphic(back);
        toggle->SetGraphic(mark);
        toggle->SetGroup(toggles);
        // Marks the starting tab without telling listeners, so building the row does not count as
        // choosing a category.
        toggle->SetIsOnWithoutNotify(i == Globale::SelectedCategoryID);
        // The id is the position in Categories, not the slot. If category 1 of 4 is unavailable,
        // the tabs carry the ids 0, 2 and 3.
        tab->gameObject()->AddComponent<SetCategory>()->CategoryID = i;
    }
}

// Builds the full-screen pages view: background, touch blocker, tab row, then the scroll view
// whose viewport is shared by the page grids and the glow grid.
void BuildPagesGroup(GameObject* canvas, GameManager* manager) {
    RectTransform* group = Fill("GroupImagePanel", canvas);
    Sky(group->gameObject(), Rgb(255, 236, 245), Rgb(235, 245, 255));
    // Touches on the group's background stay there instead of reaching the main screen.
    Paint(Fill("Blocker", group->gameObject()), Rgb(0, 0, 0, 0), true);
    manager->GroupImagePanel = Ref<GameObject>(group->gameObject());
    BuildCategoryTabs(group->gameObject(), manager);
    manager->CategoriesPanel->SetActive(false);

    RectTransform* area = Fill("CustomSize", group->gameObject());
    // The manager holds this inner area separately from the group, so the scroll view can be
    // resized without moving the background or the tabs.
    manager->CustomSize = Ref<RectTransform>(area);
    RectTransform* view = Fill("ScrollImages", area->gameObject(), 20);
    RectTransform* viewport = Fill("Viewport", view->gameObject());
    // The Mask clips to the graphic on its own object, so this paint is needed for the clipping as
    // well as for the tint and for catching drags between cells.
    Paint(viewport, Rgb(255, 255, 255, 90), true);
    viewport->gameObject()->AddComponent<engine::ui::Mask>();
    auto* scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->horizontal = false;
    scroll->vertical = true;
    manager->scrollImages = Ref<engine::ui::ScrollRect>(scroll);

    // The glow grid lives in the same viewport as the category grids, so it starts hidden. It is
    // not made the scroll's content here, and the rename tells it apart from the other grids,
    // which are all called Grid.
    GameObject* glow = MakeGrid(viewport->gameObject());
    glow->SetName("GlowImageParent");
    glow->SetActive(false);
    manager->GlowImageParent = Ref<GameObject>(glow);

    // Sits beside the ScrollRect and is told of each scroll position through the listener below.
    // The listener keeps a Ref and checks it, so an event arriving after the component is gone is
    // ignored.
    auto* window = view->gameObject()->AddComponent<MyScroll>();
    window->scroll = Ref<engine::ui::ScrollRect>(scroll);
    const Ref<MyScroll> windowRef(window);
    scroll->onValueChanged.AddListener([windowRef](Vector2 position) {
        if (windowRef) windowRef->OnListScrolled(position);
    });
}

// Builds the card directly on the panel canvas rather than with MakePanel, which would add a
// backdrop that blocks the mode buttons.
void BuildWelcomePanel(GameObject* canvas, GameObject* panelCanvas, GameManager* manager) {
    // A card in the band at the top, between the corner buttons and above the title: parents
    // read it while every mode button below stays in sight and usable. It carries the logo
    // while it shows.
    RectTransform* card = Place("WelcomeParentPanel", panelCanvas, {0.5f, 1}, {0, -185}, {690, 330});
    Picture(card, "Panel", Color::White(), true)->SetPreserveAspect(false);
    Picture(Place("WelcomeLogo", card->gameObject(), {0, 1}, {105, -100}, {130, 130}), "Logo");
    Label(Place("Title", card->gameObject(), {0.5f, 1}, {60, -58}, {500, 70})->gameObject(),
          "Hello, parents!", 54, Rgb(235, 95, 140));
    // The message carries the maker's addresses as links: the mail address as a link tag, the
    // privacy page as a plain address that CheckLinks turns into one. A tap on either asks the
    // parental gate first.
    const std::string mail = "<#7f7fe5><u><link=\"" + AppLinks::ContactMailLink() + "\">" +
                             AppLinks::ContactMail() + "</link></u></color>";
    engine::ui::Text* message =
        Label(Place("WelcomeMessage", card->gameObject(), {0.5f, 1}, {60, -140}, {520, 100})
                  ->gameObject(),
              "No ads, no accounts; purchases and links wait for a grown-up. Write to " + mail +
                  " or read " + AppLinks::PrivacyPolicyUrl(),
              30, Rgb(80, 70, 110));
    // Rich text must be on for the colour, underline and link tags to be read as markup instead of
    // shown as text.
    message->SetSupportRichText(true);
    // Labels that just sit on a button can ignore touches; this one has to take them itself for
    // its links to be tapped.
    message->raycastTarget = true;
    auto* links = message->gameObject()->AddComponent<TestClick>();
    links->textMessage = Ref<engine::ui::Text>(message);
    // Runs last, once the complete message is in place and textMessage is set, since it rewrites
    // the plain address found in that text.
    links->CheckLinks();
    const Ref<GameManager> owner(manager);
    // The three buttons are centred at -215, 0 and 215 and are 200 wide, which leaves gaps of 15
    // between them and 30 to each edge of the 690-wide card.
    MakeButton("PrivacyPolicyButton", card->gameObject(), {0.5f, 0}, {-215, 68}, {200, 96},
               "ButtonBlue", "Privacy", [owner] {
                   if (owner) owner->PrivacyPolicy();
               });
    MakeButton("ContactUsButton", card->gameObject(), {0.5f, 0}, {0, 68}, {200, 96}, "ButtonGreen",
               "Contact", [owner] {
                   if (owner) owner->ContactUs();
               });
    MakeButton("WelcomeOkButton", card->gameObject(), {0.5f, 0}, {215, 68}, {200, 96},
               "ButtonPink", "OK", [owner] {
                   if (owner) owner->ValiderPrivacyPolicy();
               });
    // Three small buttons side by side: their captions a size smaller than a big button's.
    for (const char* button : {"PrivacyPolicyButton/Label", "ContactUsButton/Label", "WelcomeOkButton/Label"})
        if (GameObject* label = card->gameObject()->FindChild(button))
            label->GetComponent<engine::ui::Text>()->SetResizeTextMaxSize(44);
    auto* welcome = card->gameObject()->AddComponent<WelcomeCard>();
    // Found by name, so the scene must create Logo on the canvas before this runs; BuildHomeScene
    // does. If the name is not found, the reference stays empty.
    if (GameObject* logo = canvas->FindChild("Logo")) welcome->Logo = Ref<GameObject>(logo);
    card->gameObject()->SetActive(false);
    manager->WelcomeParentPanel = Ref<GameObject>(card->gameObject());
}

// One tile of the more-games panel: a white card that is the button, the app's icon and the
// loading indicator.
GameObject* MakeMoreGameTile(GameObject* parent) {
    // Like a page cell, sized here and positioned by its grid.
    RectTransform* rect = RectTransform::Create("MoreGame", parent);
    rect->SetSizeDelta(kCell);
    Paint(rect, Rgb(255, 255, 255), true);
    AddPromoIcon(rect, 24);
    return rect->gameObject();
}

// Builds both panels in the same way: MakePanel gives the card, its parent is the object stored on
// the manager, and the close button hides that parent.
void BuildSettingsAndMoreGames(GameObject* panelCanvas, GameManager* manager) {
    const Ref<GameManager> owner(manager);
    RectTransform* settings = MakePanel("SettingsPanel", panelCanvas, "Settings", {860, 900});
    // The backdrop, not the card: hiding the card alone would leave the dimmed layer on screen
    // taking every touch.
    const Ref<GameObject> settingsPanel(settings->parentRectTransform()->gameObject());
    // The buttons are 170 apart and 140 high, so 30 units separate them. Contact and Privacy call
    // the same manager methods as the buttons on the welcome card.
    MakeButton("RateUsButton", settings->gameObject(), {0.5f, 1}, {0, -280}, {600, 140},
               "ButtonPink", "Rate us", [owner] {
                   if (owner) owner->RateUs();
               });
    MakeButton("SettingsContactButton", settings->gameObject(), {0.5f, 1}, {0, -450}, {600, 140},
               "ButtonGreen", "Contact", [owner] {
                   if (owner) owner->ContactUs();
               });
    MakeButton("SettingsPrivacyButton", settings->gameObject(), {0.5f, 1}, {0, -620}, {600, 140},
               "ButtonBlue", "Privacy", [owner] {
                   if (owner) owner->PrivacyPolicy();
               });
    MakeButton(
        "SettingsClose", settings->gameObject(), {1, 1}, {-40, -40}, {120, 120}, "IconClose", "",
        [settingsPanel] {
            // Closing just hides the panel, so the same objects serve the next opening.
            if (settingsPanel) settingsPanel->SetActive(false);
        },
        true)
        ->gameObject()
        ->AddComponent<BackButton>();
    manager->SettingsPanel = settingsPanel;

    RectTransform* more = MakePanel("MoreGamePanel", panelCanvas, "More games", {900, 1300});
    const Ref<GameObject> morePanel(more->parentRectTransform()->gameObject());
    // Moved 60 down to clear the title: in the 1300-high card the view starts 210 below the top
    // edge, while the title ends at 150, and 90 units remain at the bottom.
    RectTransform* view =
        Place("ScrollMoreGame", more->gameObject(), {0.5f, 0.5f}, {0, -60}, {800, 1000});
    RectTransform* viewport = Fill("Viewport", view->gameObject());
    Paint(viewport, Rgb(250, 245, 255), true);
    viewport->gameObject()->AddComponent<engine::ui::Mask>();
    // Empty for now; its tiles come from MoreGameTemplate. The grid grows with them, and that
    // growth is what gives the scroll view something to scroll.
    GameObject* content = MakeGrid(viewport->gameObject());
    content->SetName("Content");
    auto* scroll = view->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content->GetComponent<RectTransform>());
    scroll->horizontal = false;
    manager->ScrollMoreGame = Ref<engine::ui::ScrollRect>(scroll);
    MakeButton(
        "MoreGamesClose", more->gameObject(), {1, 1}, {-40, -40}, {120, 120}, "IconClose", "",
        [morePanel] {
            if (morePanel) morePanel->SetActive(false);
        },
        true)
        ->gameObject()
        ->AddComponent<BackButton>();
    manager->MoreGamePanel = morePanel;
}

}  // namespace

// Expects the manager to be on the scene already and the logo to be on the canvas. The pages group
// is built before the back button and the coin balance, so both lie above its full-screen blocker
// and can still be tapped.
void BuildHomeScreen(GameObject* canvas, GameObject* panelCanvas, GameManager* manager) {
    canvas->AddComponent<LoadManager>();
    const Ref<GameManager> owner(manager);
    manager->MainCanvas = Ref<RectTransform>(canvas->GetComponent<RectTransform>());
    // The templates are stored, not run, here. Each call makes a fresh object, and the caller
    // decides how many there are and under which parent.
    manager->ImageTemplate = [](GameObject* parent) { return MakePageCell(parent); };
    manager->CategoryTemplate = [](GameObject* parent) { return MakeGrid(parent); };
    // The one template that needs the manager, because a glow tile's tap calls back into it. It
    // captures the Ref, not the raw pointer.
    manager->GlowImageTemplate = [owner](GameObject* parent) {
        return MakeGlowTile(parent, owner);
    };
    manager->MoreGameTemplate = [](GameObject* parent) { return MakeMoreGameTile(parent); };

    BuildPagesGroup(canvas, manager);

    AnimatedButton* back = MakeButton(
        "PagesBack", canvas, {0, 1}, {110, -110}, {150, 150}, "IconBack", "",
        [owner] {
            if (owner) owner->Back_From_Pages();
        },
        true);
    back->gameObject()->AddComponent<BackButton>();
    manager->PagesBack = Ref<GameObject>(back->gameObject());
    // Hidden at the start, as it shares the top left corner with the settings button.
    back->gameObject()->SetActive(false);

    // The coin balance; a tap opens the coin panel behind the parental gate.
    AnimatedButton* coins =
        MakeButton("CoinsButton", canvas, {1, 0}, {-190, 110}, {300, 130}, "Badge", "", [owner] {
            if (owner) owner->OpenCoinsPanel();
        });
    Picture(Place("Coin", coins->gameObject(), {0, 0.5f}, {65, 0}, {90, 90}), "Coin");
    RectTransform* score = Place("Score", coins->gameObject(), {0.5f, 0.5f}, {40, 0}, {190, 110});
    // The 0 is a starting text; the balance is shown by writing to this Text through the manager.
    manager->Score = Ref<engine::ui::Text>(Label(score->gameObject(), "0", 64, Rgb(120, 70, 20)));

    // The canvas is passed along just for the logo lookup; the card itself goes on panelCanvas.
    BuildWelcomePanel(canvas, panelCanvas, manager);
    BuildSettingsAndMoreGames(panelCanvas, manager);
}

}  // namespace colorwood
