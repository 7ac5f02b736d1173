#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app_shell/services/CrossPromoFeed.h"
#include "coins/IScoreDisplay.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine::ui

namespace colorwood {

class MoreGameManager;

// The home scene "Game"'s controller. It fits the screen into the safe area, shows the parents'
// welcome panel on first use, builds the coloring-page grid of the current category (one
// SetImage cell per page, promotion tiles among them), slides between the main screen and the
// pages group, starts every mode through the scene switch, opens the settings, more-games and
// coin panels behind the parental gate and shows the coin balance. Coming back from the
// coloring book it reopens the same category at the same scroll position. It registers itself
// at creation, so instance names the home screen that is open.
class GameManager : public engine::core::Component, public IScoreDisplay {
public:
    // Makes one object of a template under parent and returns it.
    using Template = std::function<engine::core::GameObject*(engine::core::GameObject* parent)>;

    static engine::core::Ref<GameManager> instance;

    Template ImageTemplate;      // a page cell carrying a SetImage
    Template GlowImageTemplate;  // a glow-page tile
    Template CategoryTemplate;   // the grid container of one category
    Template MoreGameTemplate;   // a tile of the more-games panel
    engine::core::Ref<engine::ui::ScrollRect> scrollImages;
    engine::core::Ref<engine::ui::ScrollRect> ScrollMoreGame;
    engine::core::Ref<engine::core::GameObject> ImageParent;
    engine::core::Ref<engine::core::GameObject> GlowImageParent;
    engine::core::Ref<engine::core::GameObject> ModePanel;
    engine::core::Ref<engine::core::GameObject> GroupImagePanel;
    engine::core::Ref<engine::core::GameObject> CategoriesPanel;
    engine::core::Ref<engine::core::GameObject> SettingsPanel;
    engine::core::Ref<engine::core::GameObject> MoreGamePanel;
    engine::core::Ref<engine::core::GameObject> WelcomeParentPanel;
    engine::core::Ref<engine::core::GameObject> SettingButton;
    engine::core::Ref<engine::core::GameObject> MoreGameButton;
    engine::core::Ref<engine::core::GameObject> PagesBack;
    // The mute switch, on meaning muted.
    engine::core::Ref<engine::ui::Toggle> SoundButton;
    engine::core::Ref<engine::ui::Text> Score;
    engine::core::Ref<engine::ui::RectTransform> MainCanvas;
    engine::core::Ref<engine::ui::RectTransform> CustomSize;
    std::vector<engine::core::Ref<engine::ui::RectTransform>> mSafeArea;
    // The rotating icon of the more-games button.
    engine::core::Ref<MoreGameManager> moreGame;
    bool SkipPromoTiles = false;
    // The category whose grid is shown.
    int SelectedCategoryID = 0;
    // "UnlockedList" split at "|", read once at set-up.
    std::vector<std::string> UnlockedList;
    // The cross-promotion feed's other apps, in feed order.
    std::vector<CrossPromoFeed::Entry> CrossPromo;

    // Seconds of the slides and of the corner buttons' growth.
    static constexpr float kSlideSeconds = 0.2f;
    // Canvas units the pages area keeps above the safe area's bottom and below its top.
    static constexpr float kPagesBottom = 290.0f;
    static constexpr float kPagesTop = 142.0f;
    // Where the first promotion tile goes, how far apart they are and how many cells at the
    // end of a grid never get one.
    static constexpr int kFirstPromo = 5;
    static constexpr int kPromoStep = 6;
    static constexpr int kPromoFreeTail = 7;

    // Button operations.
    void ColorBook();
    void Glowbook();
    void Back_From_Pages();
    void Go_To_ModePage();
    // Stores the grid's scroll position and opens the coloring book ("Coloring").
    void Play();
    void Glow();              // "GlowGame"
    void ColorByNumber();     // "HomeColoringNumber"
    void PlayShadow();        // "Game 2"
    void PlayHappyMonkey();   // "Zadid Ororid"
    void PlayFruitConnect();  // "ConnectFruit"
    void PlayFireWorks();     // "FireWorks"
    void OpenSettingsPanel();
    void OpenMoreGames();
    // Fills the more-games panel: one MoreGameTemplate tile per app of CrossPromo, in order,
    // and the rotating icon's list of icons. Unless SkipPromoTiles is set, each app also gets
    // one more GlowImageTemplate tile among the glow pages, at kFirstPromo, then every
    // kPromoStep places, while that place is before the last kPromoStep tiles.
    void ReadMoreGamesData();
    void OpenCoinsPanel();
    void RateUs();
    void ContactUs();
    void PrivacyPolicy();
    void ValiderPrivacyPolicy();

    // Builds (first time) or reuses categoryId's grid and makes it the scroll view's content;
    // show says whether it is shown. An id outside the catalog is logged and ignored.
    void LoadCategory(int categoryId, bool show);
    // Writes the balance (coins) into Score; the wallet calls it on every change while the
    // home screen is open.
    void UpdateScore(int coins) override;
    void ReturneToColoringPage();
    void ReturneToGlowPage();
    // Fits the safe-area panels and the pages area to the screen's safe area.
    void ResizeArea();
    // Corner buttons: set shows settings and more games, else pag shows the pages' back button.
    void ShowHomeButton(bool set, bool pag);
    void DisableAllButton();
    void InitialImage();
    void LoadGlowImage();

protected:
    void Awake() override;
    void Start() override;
    // Locked down (kiosk mode), Escape at the main screen asks the parental gate to quit; in
    // the pages group it stays the pages' own back action.
    void Update() override;
    void OnDestroy() override;

private:
    engine::core::Routine SetupRoutine();
    void SlideGroup(float x, std::function<void()> done);
    // Makes container the scroll view's content at (0, 0) and shows it, hiding the other one.
    void ShowContent(engine::core::GameObject* shown, engine::core::GameObject* hidden);
    void StartThumbnails();
    float CanvasWidth() const;

    // The page grid of each category built so far, by the category's position in the catalog.
    std::vector<engine::core::Ref<engine::core::GameObject>> m_grids;
};

}  // namespace colorwood
