#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::audio {
class AudioClip;
}
namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace colorwood {

class DragGame2;
class DropGame2;

// The shadow matching game "Game 2": the child picks fruits or vegetables, four shadows of four
// different pictures pop in at random places, and the pictures are presented one at a time to
// be dragged onto their shadows. A right drop colors the shadow and pays a coin; a wrong one
// sends the picture back. Four right drops win the level. It registers itself at creation, so
// instance names the game that is open and is empty once the scene is gone.
class ManagerGame2 : public engine::core::Component {
public:
    enum class Level { Fruits = 0, Vegetables = 1 };
    using Picture = std::shared_ptr<engine::render::Texture2D>;
    using Clip = std::shared_ptr<const engine::audio::AudioClip>;

    static engine::core::Ref<ManagerGame2> instance;

    engine::core::Ref<engine::core::GameObject> GameplayScreen;
    engine::core::Ref<engine::core::GameObject> HomeScreen;
    engine::core::Ref<DragGame2> SelectedDrag;
    engine::core::Ref<DropGame2> SelectedDrop;
    Level levels = Level::Fruits;
    std::vector<Picture> FruitImages;
    std::vector<Picture> VegetablesImages;
    // The four picture slots, presented in this order, and the four shadow slots.
    std::vector<engine::core::Ref<engine::ui::Image>> ColoredImages;
    std::vector<engine::core::Ref<engine::ui::Image>> ShadowImages;
    int imageIndex = 0;
    engine::core::Ref<engine::core::GameObject> GameOverPanel;
    Clip Correct, Win, Wrong, effect1, Click;
    engine::core::Ref<engine::ui::RectTransform> MainCanvas;
    std::vector<engine::core::Ref<engine::ui::RectTransform>> mSafeArea;
    float StarScale = 0.9f;
    std::vector<int> ids;
    std::vector<int> ids2;

    // Slots a level needs, and the pictures a category needs so four can differ.
    static constexpr int kSlots = 4;

    void ResizeArea();
    // Category buttons: 1 fruits, 2 vegetables; any other value only plays the sound.
    void SetCategory(int id2);
    engine::core::Routine SetupLevel();
    void ResetAll();
    // Judges the release of the picture being dragged.
    void Check();
    engine::core::Routine Valider();
    void Replay();
    void BackToCategories();
    void BackToHome();
    // A picture index in 0 .. max - 1 not used yet in this level (over ids; ids2 for shadow
    // slots). max must be at least 4; a smaller one is logged and gives -1.
    int RandomExcept(int max);
    int RandomExcept2(int max);
    // Plays clip once on a player of its own; nothing while the app is muted.
    void CreatSound(const Clip& clip);
    void PlayClick();

    // The picture list of the chosen category.
    const std::vector<Picture>& Pictures() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static int RandomExcept(std::vector<int>& used, int max);
    // Pops picture slot i in: shown at scale 0, grown to StarScale, its parent pulsed.
    void Present(int i);
    // Kills the tweens this game started on its slots and panel.
    void KillSlotTweens();
    // Whether the scene's authored data can make a level: four slots of each kind.
    bool SlotsReady() const;

    // The shadow popping in while a level is built; empty once it is in (or gone).
    engine::core::Ref<engine::core::GameObject> m_popping;
};

}  // namespace colorwood
