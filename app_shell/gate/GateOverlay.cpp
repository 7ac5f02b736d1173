/*
 * Builds the gate, the info panels and the settings bar out of plain rectangles, labels and
 * buttons. Each builder adds the controlling component, creates the widgets and hands them to its
 * fields. The callbacks reach their component or panel through a Ref that is checked first, so a
 * click after it is destroyed does nothing. The gate and the panels are left inactive until
 * something shows them, while the bar stays active and is only moved mostly out of view.
 */
#include "app_shell/gate/GateOverlay.h"

#include "app_shell/gate/BackButton.h"
#include "app_shell/gate/InfoPanels.h"
#include "app_shell/gate/ParentalGate.h"
#include "app_shell/gate/SettingsManager.h"
#include "app_shell/kit/SceneKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

namespace {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using namespace engine::ui;
using namespace scenekit;

// A hidden full-screen panel that dims what is behind it and catches every tap, with a box in
// the middle; returns the box.
GameObject* DimmedPanel(const std::string& name, GameObject* canvas, Vector2 boxSize,
                        Color boxColor) {
    RectTransform* panel = Fill(name, canvas);
    Paint(panel, Rgb(20, 20, 40, 153), true);
    // Hidden before the box is created, so what callers later put into the box stays inactive
    // until the panel is shown.
    panel->gameObject()->SetActive(false);
    RectTransform* box = Place(name + "Box", panel->gameObject(), {0.5f, 0.5f}, {0, 0}, boxSize);
    Paint(box, boxColor, true);
    // Callers fill the box but must show and hide its parent, the panel, or the dimming would stay
    // behind.
    return box->gameObject();
}

}  // namespace

ParentalGate* BuildParentalGate(GameObject* canvas) {
    RectTransform* root = Fill("ParentalGate", canvas);
    GameObject* gateObject = root->gameObject();
    auto* gate = gateObject->AddComponent<ParentalGate>();

    // The dialog box must be the gate's first child: the gate grows it when it shows.
    RectTransform* dialog = Place("GateDialog", gateObject, {0.5f, 0.5f}, {0, 0}, {900, 1240});
    dialog->SetLocalScale({0, 0, 0});
    Paint(dialog, Rgb(255, 250, 238), true);
    // The dimming is an image on the gate object itself and not a child, so the dialog keeps its
    // place as child 0.
    Image* background = Paint(root, Rgb(20, 20, 40, 178), true);
    gate->Background = Ref<Image>(background);

    RectTransform* title =
        Place("GateTitle", dialog->gameObject(), {0.5f, 1.0f}, {0, -110}, {820, 160});
    Label(title->gameObject(), "Grown-ups only:\nplease type your year of birth", 52,
          Rgb(70, 60, 90));

    const Ref<ParentalGate> owner(gate);
    for (int i = 0; i < 4; ++i) {
        // The centres lie at x = -270, -90, 90 and 270; with boxes 150 wide that leaves gaps of
        // 30.
        RectTransform* box = Place("YearField" + std::to_string(i + 1), dialog->gameObject(),
                                   {0.5f, 1.0f}, {(i - 1.5f) * 180.0f, -320}, {150, 170});
        Paint(box, Rgb(232, 226, 250), true);
        Text* value = Label(box->gameObject(), "", 110, Rgb(90, 60, 150));
        value->gameObject()->SetName("Value");
        // The order of adding is the order of typing: FillFieldYear fills from the front and
        // starts the check at the last entry.
        gate->FieldYear.emplace_back(value);
    }
    // A keypad of three columns: 1 to 9, then undo, 0 and close.
    const Color keyColor = Rgb(150, 120, 230);
    for (int digit = 0; digit <= 9; ++digit) {
        // Slots count row by row from 0, so 1 to 9 take slots 0 to 8 and 0 takes slot 10, the
        // middle of the fourth row.
        const int slot = digit == 0 ? 10 : digit - 1;
        // Digit 5 has slot 4, which is column 1 and row 1, so it lands at (0, -700).
        const Vector2 at{(slot % 3 - 1) * 250.0f, -520.0f - (slot / 3) * 180.0f};
        FlatButton("Digit" + std::to_string(digit), dialog->gameObject(), {0.5f, 1.0f}, at,
                   {220, 150}, keyColor, std::to_string(digit), 90, [owner, digit] {
                       if (owner) owner->FillFieldYear(digit);
                   });
    }
    // This is slot 9 of the same grid: column 0 gives x = -250 and row 3 gives y = -1060. The
    // close button takes slot 11 at x = 250. Both positions are written out, so a change to the
    // grid's spacing must be repeated here.
    FlatButton("GateUndo", dialog->gameObject(), {0.5f, 1.0f}, {-250, -1060}, {220, 150},
               Rgb(255, 180, 90), "Undo", 56, [owner] {
                   if (owner) owner->Undo();
               });
    // BackButton goes on the close button's own object because it looks there for the button to
    // press; the back key then closes the gate as a tap would.
    FlatButton("GateClose", dialog->gameObject(), {0.5f, 1.0f}, {250, -1060}, {220, 150},
               Rgb(240, 110, 120), "Close", 56,
               [owner] {
                   if (owner) owner->Close();
               })
        ->gameObject()
        ->AddComponent<BackButton>();
    gateObject->SetActive(false);
    return gate;
}

InfoPanels* BuildInfoPanels(GameObject* overlay, GameObject* canvas,
                            const std::vector<PromoApp>& apps) {
    auto* panels = overlay->AddComponent<InfoPanels>();
    const Ref<InfoPanels> owner(panels);
    for (const PromoApp& app : apps) {
        // The panel name becomes part of a saved preference key. Renaming a panel forgets that its
        // link was followed, and two apps with the same name would share one mark.
        GameObject* box = DimmedPanel(app.panelName, canvas, {860, 900}, Rgb(230, 246, 255));
        RectTransform* text = Place("PromoText", box, {0.5f, 1.0f}, {0, -220}, {780, 300});
        Label(text->gameObject(), "Another app from the makers of Colorwood:\n" + app.packageId, 48,
              Rgb(40, 70, 130));
        // The callback keeps its own copy of the id, since it can run long after the caller's apps
        // list is gone.
        const std::string package = app.packageId;
        FlatButton("PromoOpen", box, {0.5f, 0.0f}, {0, 300}, {520, 170}, Rgb(90, 190, 110),
                   "Have a look", 64, [owner, package] {
                       if (owner) owner->OpenLink(package);
                   });
        FlatButton("PromoClose", box, {1.0f, 1.0f}, {-70, -70}, {110, 110}, Rgb(240, 110, 120), "X",
                   64,
                   [owner] {
                       if (owner) owner->HidePromoPanel();
                   })
            ->gameObject()
            ->AddComponent<BackButton>();
        // The scheduler gets the full-screen panel, not the box, because that object is the one
        // switched on and off and its name makes the key.
        panels->PromoPanels.emplace_back(box->parent());
    }

    GameObject* rateBox = DimmedPanel("RateUsPanel", canvas, {860, 800}, Rgb(255, 246, 225));
    RectTransform* text = Place("RateText", rateBox, {0.5f, 1.0f}, {0, -200}, {780, 260});
    Label(text->gameObject(), "Do you like Colorwood?\nTell other parents in the store!", 50,
          Rgb(120, 80, 30));
    FlatButton("RateButton", rateBox, {0.5f, 0.0f}, {0, 260}, {520, 170}, Rgb(255, 170, 60),
               "Rate us", 64, [owner] {
                   if (owner) owner->RateUs();
               });
    // The close button hides this panel through its own handle, as HidePromoPanel acts only on the
    // current promotion panel.
    const Ref<GameObject> ratePanel(rateBox->parent());
    FlatButton("RateClose", rateBox, {1.0f, 1.0f}, {-70, -70}, {110, 110}, Rgb(240, 110, 120), "X",
               64,
               [ratePanel] {
                   if (ratePanel) ratePanel->SetActive(false);
               })
        ->gameObject()
        ->AddComponent<BackButton>();
    panels->RateUsPanel = ratePanel;
    return panels;
}

SettingsManager* BuildSettingsBar(GameObject* canvas) {
    constexpr float kHeight = 720;
    RectTransform* bar = RectTransform::Create("SettingsBar", canvas);
    bar->SetAnchors({1, 1}, {1, 1});
    // With the anchor at the canvas's top right corner and the pivot at the bar's bottom right,
    // the bar's y is the height of its lower edge relative to the canvas top.
    bar->SetPivot({1, 0});
    bar->SetSizeDelta({200, kHeight});
    Paint(bar, Rgb(255, 236, 200), true);
    auto* settings = bar->gameObject()->AddComponent<SettingsManager>();
    // Closed, only the settings switch at the bar's bottom shows below the top edge.
    settings->MinY = kHeight + 180;
    settings->MaxY = -kHeight;
    // The start is 720 - 900 = -180, so the lowest 180 units hang below the top edge and the other
    // 540 lie above it. The switch placed at 90 falls in the visible strip, the ones at 260 and
    // 430 do not.
    bar->SetAnchoredPosition({-40, kHeight - settings->MinY});

    const auto makeToggle = [&](const std::string& name, float y, Color color) {
        RectTransform* rect = Place(name, bar->gameObject(), {0.5f, 0.0f}, {0, y}, {150, 150});
        Image* face = Paint(rect, color, true);
        RectTransform* mark = Fill("Checkmark", rect->gameObject(), 30);
        Image* check = Paint(mark, Color::White(), true);
        auto* toggle = rect->gameObject()->AddComponent<Toggle>();
        toggle->SetTargetGraphic(face);
        toggle->SetGraphic(check);
        // Off matches the closed bar for the settings switch, and for the sound and music switches
        // it means not muted.
        toggle->SetIsOnWithoutNotify(false);
        return toggle;
    };
    Toggle* setting = makeToggle("SettingToggle", 90, Rgb(120, 170, 240));
    settings->Setting = Ref<Toggle>(setting);
    settings->Sound = Ref<Toggle>(makeToggle("SoundToggle", 260, Rgb(110, 200, 150)));
    settings->Music = Ref<Toggle>(makeToggle("MusicToggle", 430, Rgb(240, 160, 90)));
    settings->Info = Ref<Button>(FlatButton("InfoButton", bar->gameObject(), {0.5f, 0.0f}, {0, 600},
                                            {150, 150}, Rgb(170, 140, 230), "i", 80, [] {}));
    const Ref<SettingsManager> owner(settings);
    // Added after the switch got its first state, so building the bar does not itself call
    // ShowSettingsPanel.
    setting->onValueChanged.AddListener([owner](bool state) {
        if (owner) owner->ShowSettingsPanel(state);
    });
    return settings;
}

}  // namespace colorwood
