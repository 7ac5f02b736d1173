// The wallet's object tree: its canvas, the score panel, the backdrop and the two big panels.
#include <functional>

#include "app_shell/gate/BackButton.h"
#include "app_shell/kit/SceneKit.h"
#include "coins/CoinsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::Color;
using engine::core::GameObject;
using engine::core::Ref;
using engine::core::Vector2;
using engine::ui::RectTransform;
namespace kit = scenekit;

namespace {

// Above the scenes' canvases (0 and 10), below the loading overlay and the gate.
constexpr int kWalletOrder = 40;

const Color kGold = kit::Rgb(255, 196, 40);
const Color kInk = kit::Rgb(70, 50, 20);

// A balance line: a coin picture and a number to its right, in rect.
engine::ui::Text* Balance(RectTransform* rect) {
    kit::Picture(kit::Place("CoinIcon", rect->gameObject(), {0, 0.5f}, {60, 0}, {100, 100}), "Coin",
                 kGold);
    RectTransform* number = RectTransform::Create("Number", rect->gameObject());
    number->SetAnchors({0, 0}, {1, 1});
    number->SetOffsetMin({120, 0});
    number->SetOffsetMax({0, 0});
    engine::ui::Text* text =
        kit::Label(number->gameObject(), "0", 72, kInk, engine::ui::TextAnchor::MiddleLeft);
    return text;
}

// A button named name whose picture is the interface art art, running onClick on a tap.
GameObject* PanelButton(const std::string& name, GameObject* parent, Vector2 anchor,
                        Vector2 position, Vector2 size, const std::string& art,
                        const std::string& label, std::function<void()> onClick) {
    RectTransform* rect = kit::Place(name, parent, anchor, position, size);
    kit::Picture(rect, art, Color::White(), true)->SetPreserveAspect(false);
    if (!label.empty()) kit::Label(rect->gameObject(), label, 56, Color::White());
    rect->gameObject()->AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
    return rect->gameObject();
}

// Buttons reach the wallet through its static handle, so a copy that destroys itself never
// leaves a button calling into a dead object.
std::function<void()> Call(void (CoinsManager::*operation)()) {
    return [operation] {
        if (CoinsManager::instance) (CoinsManager::instance.Get()->*operation)();
    };
}

}  // namespace

CoinsManager* CoinsManager::Create() {
    GameObject* root = kit::MakeCanvas("CoinsManager", kWalletOrder);
    // Built inactive so every field is in place before Awake reads the balance into the texts.
    root->SetActive(false);

    RectTransform* safe = kit::Fill("SafeArea", root);

    RectTransform* scorePanel =
        kit::Place("ScorePanel", safe->gameObject(), {0, 1}, {250, -90}, {380, 130});
    kit::Picture(scorePanel, "PanelBar", kit::Rgb(255, 250, 235));
    engine::ui::Text* score =
        Balance(kit::Place("Balance", scorePanel->gameObject(), {0.5f, 0.5f}, {0, 0}, {340, 110}));
    scorePanel->gameObject()->SetActive(false);

    RectTransform* backdrop = kit::Fill("ParentPanel", root);
    kit::Paint(backdrop, kit::Rgb(20, 20, 40, 150), true);
    backdrop->gameObject()->SetActive(false);

    // The coin panel: the balance, a close button and the two games that earn coins.
    RectTransform* coinsPanel =
        kit::Place("GetCoinsPanel", backdrop->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 1100});
    kit::Picture(coinsPanel, "Panel", Color::White(), true)->SetPreserveAspect(false);
    kit::Label(kit::Place("Title", coinsPanel->gameObject(), {0.5f, 1}, {0, -150}, {760, 140})
                   ->gameObject(),
               "Earn coins!", 84, kInk);
    engine::ui::Text* total = Balance(
        kit::Place("TotalScore", coinsPanel->gameObject(), {0.5f, 1}, {0, -320}, {420, 130}));
    // The panel's close button is its back action too.
    PanelButton("CloseGetScorePanel", coinsPanel->gameObject(), {1, 1}, {-60, -60}, {130, 130},
                "IconClose", "", Call(&CoinsManager::CloseGetScorePanel))
        ->AddComponent<BackButton>();
    PanelButton("PlayMiniGame1", coinsPanel->gameObject(), {0.5f, 0}, {0, 500}, {640, 170},
                "ButtonGreen", "Shadow game", Call(&CoinsManager::PlayMiniGame1));
    PanelButton("PlayMiniGame2", coinsPanel->gameObject(), {0.5f, 0}, {0, 260}, {640, 170},
                "ButtonBlue", "Jumping game", Call(&CoinsManager::PlayMiniGame2));
    coinsPanel->SetLocalScale({0, 0, 1});
    coinsPanel->gameObject()->SetActive(false);

    // The final panel: the coins won, home and play again.
    RectTransform* finalPanel =
        kit::Place("FinalPanel", backdrop->gameObject(), {0.5f, 0.5f}, {0, 0}, {900, 1000});
    kit::Picture(finalPanel, "Panel", Color::White(), true)->SetPreserveAspect(false);
    kit::Label(kit::Place("Title", finalPanel->gameObject(), {0.5f, 1}, {0, -150}, {760, 140})
                   ->gameObject(),
               "Well done!", 84, kInk);
    engine::ui::Text* won = Balance(
        kit::Place("WinScoreText", finalPanel->gameObject(), {0.5f, 1}, {0, -340}, {420, 130}));
    PanelButton("BackToHome", finalPanel->gameObject(), {0.5f, 0}, {-170, 200}, {280, 200},
                "ButtonPink", "Home", Call(&CoinsManager::BackToHome));
    PanelButton("ReplayMiniGame", finalPanel->gameObject(), {0.5f, 0}, {170, 200}, {280, 200},
                "ButtonGreen", "Again", Call(&CoinsManager::ReplayMiniGame));
    finalPanel->SetLocalScale({0, 0, 1});
    finalPanel->gameObject()->SetActive(false);

    auto* wallet = root->AddComponent<CoinsManager>();
    wallet->score = Ref<engine::ui::Text>(score);
    wallet->TotalScore = Ref<engine::ui::Text>(total);
    wallet->ScorePanel = Ref<GameObject>(scorePanel->gameObject());
    wallet->SafeArea = Ref<RectTransform>(safe);
    wallet->GetCoinsPanel = Ref<GameObject>(coinsPanel->gameObject());
    wallet->FinalPanel = Ref<GameObject>(finalPanel->gameObject());
    wallet->WinScoreText = Ref<engine::ui::Text>(won);
    wallet->ParentPanel = Ref<GameObject>(backdrop->gameObject());
    wallet->CoinIcon = [](GameObject* parent) {
        RectTransform* coin = kit::Place("Coin", parent, {0.5f, 0.5f}, {0, 0}, {90, 90});
        kit::Picture(coin, "Coin", kGold);
        return coin->gameObject();
    };
    root->SetActive(true);
    return wallet;
}

}  // namespace colorwood
