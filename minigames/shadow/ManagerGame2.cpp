/*
 * Runs the shadow game from the choice of a category to the win panel. SetCategory shows the play
 * screen and starts SetupLevel, which gives each picture slot and a randomly chosen shadow the
 * same ID, then presents the first picture. After that the drag and drop components fill
 * SelectedDrag and SelectedDrop, and Check compares their IDs; a match runs Valider, which
 * presents the next picture or opens the panel. imageIndex carries the progress between these
 * steps. Leaving a level halfway needs the routines stopped and the tweens killed before the slots
 * are reset.
 */
#include "minigames/shadow/ManagerGame2.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app_shell/keys/SceneNames.h"
#include "app_shell/kit/SceneKit.h"
#include "app_shell/services/DisablePanel.h"
#include "app_shell/services/SceneSwitch.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "minigames/shadow/DragGame2.h"
#include "minigames/shadow/DropGame2.h"
#include "minigames/shadow/ShadowMotion.h"
#include "minigames/shadow/SilhouetteMaterial.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Log;
using engine::core::Ref;
using engine::core::Routine;
using engine::core::Transform;
using engine::tween::Ease;
using engine::tween::TweenManager;
namespace motion = shadow_motion;

Ref<ManagerGame2> ManagerGame2::instance;

namespace {

void SetScale(Transform* t, float s) { t->SetLocalScale({s, s, 1.0f}); }

}  // namespace

void ManagerGame2::Awake() { instance = Ref<ManagerGame2>(this); }

void ManagerGame2::OnDestroy() {
    // A newer controller may have taken instance already; the old one must not clear it.
    if (instance.Get() == this) instance = nullptr;
}

void ManagerGame2::Start() {
    if (GameplayScreen) GameplayScreen->SetActive(false);
    if (HomeScreen) HomeScreen->SetActive(true);
    if (CoinsManager::instance) CoinsManager::instance->ShowScorePanel(true);
    ResizeArea();
    // Only reported here; SetCategory makes the same test again and refuses to start a level.
    if (!SlotsReady())
        Log::Error("Shadows: the scene needs " + std::to_string(kSlots) +
                   " picture slots and " + std::to_string(kSlots) + " shadow slots");
    if (DisablePanel::instance) DisablePanel::instance->StopLoading();
}

void ManagerGame2::ResizeArea() {
    for (const auto& panel : mSafeArea) scenekit::FitSafeArea(panel.Get());
}

// True only with exactly kSlots pictures and shadows, none null, and a DragGame2 on each picture;
// SetupLevel indexes both lists up to kSlots.
bool ManagerGame2::SlotsReady() const {
    if (static_cast<int>(ColoredImages.size()) != kSlots ||
        static_cast<int>(ShadowImages.size()) != kSlots)
        return false;
    for (const auto& slot : ColoredImages)
        if (!slot || !slot->gameObject()->GetComponent<DragGame2>()) return false;
    for (const auto& slot : ShadowImages)
        if (!slot) return false;
    return true;
}

const std::vector<ManagerGame2::Picture>& ManagerGame2::Pictures() const {
    return levels == Level::Vegetables ? VegetablesImages : FruitImages;
}

void ManagerGame2::SetCategory(int id2) {
    SoundManager::Play(Sound::OpenCategory);
    if (id2 == 1) {
        levels = Level::Fruits;
    } else if (id2 == 2) {
        levels = Level::Vegetables;
    } else {
        return;
    }
    // Four different pictures are drawn per level: a category with fewer could never fill one.
    if (static_cast<int>(Pictures().size()) < kSlots || !SlotsReady()) {
        Log::Error("Shadows: category " + std::to_string(id2) + " has " +
                   std::to_string(Pictures().size()) + " pictures, a level needs " +
                   std::to_string(kSlots));
        return;
    }
    if (HomeScreen) HomeScreen->SetActive(false);
    if (GameplayScreen) GameplayScreen->SetActive(true);
    StartCoroutine(SetupLevel());
}

void ManagerGame2::ResetAll() {
    for (const auto& slot : ColoredImages)
        if (slot) SetScale(slot->transform(), 0.0f);
    for (const auto& slot : ShadowImages)
        if (slot) SetScale(slot->transform(), 0.0f);
    // Emptying both lists lets every index be drawn again in the next level.
    ids.clear();
    ids2.clear();
}

// Draws an index below max that is not yet in used, trying again on a repeat: with 2 and 0 used
// out of four, only 1 or 3 ends the loop.
int ManagerGame2::RandomExcept(std::vector<int>& used, int max) {
    // Fewer choices could leave every value used, and the loop would never end.
    if (max < kSlots) {
        Log::Error("Shadows: a fresh index needs at least " + std::to_string(kSlots) +
                   " choices, not " + std::to_string(max));
        return -1;
    }
    // At most three values are barred at a draw, so one of four is still free. The four draws of a
    // level stay distinct, because the list would be emptied only at a fifth.
    if (used.size() > 3) used.clear();
    int pick = 0;
    do {
        pick = engine::core::Random::Range(0, max);
    } while (std::find(used.begin(), used.end(), pick) != used.end());
    used.push_back(pick);
    return pick;
}

int ManagerGame2::RandomExcept(int max) { return RandomExcept(ids, max); }
int ManagerGame2::RandomExcept2(int max) { return RandomExcept(ids2, max); }

Routine ManagerGame2::SetupLevel() {
    ResetAll();
    co_await engine::core::WaitForSeconds(0.5f);
    const std::vector<Picture>& pictures = Pictures();
    for (int i = 0; i < kSlots; ++i) {
        // d is the shadow slot and a the picture: picture slot 0 may get shadow 2, and the shared
        // ID, not the slot order, makes them a pair.
        const int d = RandomExcept2(kSlots);
        const int a = RandomExcept(static_cast<int>(pictures.size()));
        if (d < 0 || a < 0) co_return;
        engine::ui::Image* picture = ColoredImages[i].Get();
        engine::ui::Image* shadow = ShadowImages[d].Get();
        if (!picture || !shadow) co_return;
        SetScale(picture->transform(), 0.0f);
        SetScale(shadow->transform(), 0.0f);
        picture->gameObject()->SetActive(false);
        picture->SetTexture(pictures[a]);
        const std::vector<Picture>& silhouettes =
            levels == Level::Vegetables ? VegetablesShadows : FruitShadows;
        // A picture with no silhouette at its index in the list gets one made from its own
        // texture.
        const Picture silhouette = a < static_cast<int>(silhouettes.size())
                                       ? silhouettes[a]
                                       : SilhouetteMaterial::Of(pictures[a].get());
        if (auto* drag = picture->gameObject()->GetComponent<DragGame2>()) {
            drag->ID = a;
            // Also clears isComplete, which a match in the former level has left set.
            drag->ResetPosition();
        }
        if (auto* drop = shadow->gameObject()->GetComponentInParent<DropGame2>()) {
            drop->ID = a;
            drop->SetPicture(pictures[a], silhouette);
            drop->ResetAll();
        }
        // Holds the shadow until its pop ends, so the shadows appear one after another.
        m_popping = Ref<GameObject>(shadow->gameObject());
        // The tween may outlive this controller, so its callback holds a Ref and tests it.
        const Ref<ManagerGame2> self(this);
        motion::ScaleTo(shadow->transform(), StarScale, 0.3f, Ease::OutBounce).OnComplete([self] {
            if (self) self->m_popping = nullptr;
        });
        CreatSound(effect1);
        // The wait holds only this controller (its owner): the routine stops with it.
        co_await engine::core::WaitUntil([this] { return !m_popping; });
    }
    co_await engine::core::WaitForSeconds(1.0f);
    imageIndex = 0;
    Present(0);
}

void ManagerGame2::Present(int i) {
    if (i < 0 || i >= static_cast<int>(ColoredImages.size()) || !ColoredImages[i]) return;
    engine::ui::Image* picture = ColoredImages[i].Get();
    picture->gameObject()->SetActive(true);
    CreatSound(effect1);
    motion::ScaleTo(picture->transform(), StarScale, 0.2f, Ease::OutBounce);
    // The picture grows while its parent wobbles, so the two scale tweens don't act on the same
    // transform.
    if (Transform* parent = picture->transform()->parent())
        motion::PulseAndWobble(parent, StarScale - 0.1f, -10.0f);
}

// A release with no shadow under the pointer counts as a miss, like a wrong ID.
void ManagerGame2::Check() {
    if (!SelectedDrag) return;
    if (SelectedDrop && SelectedDrop->ID == SelectedDrag->ID) {
        if (CoinsManager::instance) CoinsManager::instance->AddCoin(1);
        StartCoroutine(Valider());
        return;
    }
    CreatSound(Wrong);
    SelectedDrag->ResetPosition();
}

Routine ManagerGame2::Valider() {
    if (SelectedDrag) {
        SelectedDrag->ValidItem();
        SelectedDrag->gameObject()->SetActive(false);
    }
    if (SelectedDrop) SelectedDrop->ValideAll();
    CreatSound(Correct);
    // Counts the matches and is at once the index of the next picture: with four slots, 1 to 3
    // present another and 4 opens the panel.
    imageIndex += 1;
    // Nothing more may be dropped while this one settles.
    SelectedDrag = nullptr;
    co_await engine::core::WaitForSeconds(0.5f);
    if (imageIndex > kSlots - 1) {
        CreatSound(Win);
        Log::Info("GameOver");
        if (GameOverPanel) {
            Transform* board = GameOverPanel->childCount() > 0
                                   ? GameOverPanel->GetChild(0)->transform()
                                   : nullptr;
            // Set before the panel is shown, so the board opens from nothing and half turned.
            if (board) {
                SetScale(board, 0.0f);
                board->SetLocalEulerZ(180.0f);
            }
            GameOverPanel->SetActive(true);
            if (board) {
                motion::ScaleTo(board, 1.0f, 0.3f, Ease::OutBack);
                motion::RotateTo(board, 0.0f, 0.3f, Ease::OutBack);
            }
        }
    } else {
        // ResetPosition left the picture at its resting scale; from zero, Present can grow it.
        if (ColoredImages[imageIndex]) SetScale(ColoredImages[imageIndex]->transform(), 0.0f);
        Present(imageIndex);
    }
    SelectedDrag = nullptr;
    SelectedDrop = nullptr;
    co_await engine::core::NextFrame();
}

// A slot's move home is targeted at its RectTransform, not its Transform, and Present also
// animates the parent, so each of these needs its own kill.
void ManagerGame2::KillSlotTweens() {
    auto kill = [](Transform* t) {
        TweenManager::Main().KillByTarget(t);
        if (auto* rect = t->gameObject()->GetComponent<engine::ui::RectTransform>())
            TweenManager::Main().KillByTarget(rect);
    };
    for (const auto& slot : ColoredImages) {
        if (!slot) continue;
        kill(slot->transform());
        if (Transform* parent = slot->transform()->parent()) kill(parent);
    }
    for (const auto& slot : ShadowImages)
        if (slot) kill(slot->transform());
    if (GameOverPanel && GameOverPanel->childCount() > 0)
        kill(GameOverPanel->GetChild(0)->transform());
}

void ManagerGame2::Replay() {
    SoundManager::Play(Sound::Close);
    if (GameOverPanel) GameOverPanel->SetActive(false);
    StartCoroutine(SetupLevel());
}

void ManagerGame2::BackToCategories() {
    SoundManager::Play(Sound::Close);
    if (GameOverPanel) GameOverPanel->SetActive(false);
    // Routines stop first, or SetupLevel could go on to start new tweens; the kills come before
    // ResetAll, or a running tween would write over its zero scales.
    StopAllCoroutines();
    // This game's moves only: the wallet's flying coins belong to the app and go on.
    KillSlotTweens();
    ResetAll();
    for (const auto& slot : ColoredImages) {
        if (!slot) continue;
        // Leaving in the middle of a drag can skip the release that would restore the hits.
        slot->raycastTarget = true;
        if (Transform* parent = slot->transform()->parent()) {
            // A wobble cut short may have left the parent scaled or tilted.
            parent->SetLocalScale({1, 1, 1});
            parent->SetLocalEulerZ(0.0f);
        }
    }
    SelectedDrag = nullptr;
    SelectedDrop = nullptr;
    if (GameplayScreen) GameplayScreen->SetActive(false);
    if (HomeScreen) HomeScreen->SetActive(true);
}

void ManagerGame2::BackToHome() {
    SoundManager::Play(Sound::Close);
    // Start showed the score panel for this game; it is hidden again on the way out.
    if (CoinsManager::instance) CoinsManager::instance->ShowScorePanel(false);
    SwitchScene(SceneNames::Home, true);
}

void ManagerGame2::CreatSound(const Clip& clip) { SoundManager::PlayOnce(clip); }

void ManagerGame2::PlayClick() { CreatSound(Click); }

}  // namespace colorwood
