#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics2d/Collision2D.h"

namespace engine::fx {
class Animator;
}
namespace engine::render {
class SpriteRenderer;
class Texture2D;
}  // namespace engine::render

namespace colorwood {

// One platform of the jumping game's lattice. Its looks are child sprites: the plain platform,
// the breaking one (TimerSprite, whose animator has the trigger "Reset" and the bool "Destroy"),
// the fading one (its animator's trigger "Fade" starts or undoes the fade), the spikes and the
// wrong one; it may carry a fruit (a coin) or a clock (more time). The character (tag "Player")
// landing on it decides the game: see OnCollisionEnter2D.
class Obstacle : public engine::core::Component, public engine::physics2d::ICollisionHandler2D {
public:
    enum class ObstacleType { Normal = 0, Spike = 1, Empty = 2, Wrong = 3 };
    enum class NormalType { Normal = 0, Timer = 1, Fade = 2, Empty = 3 };
    enum class Gift { Empty = 0, Fruit = 1, Time = 2 };

    using Sprite = engine::core::Ref<engine::render::SpriteRenderer>;

    engine::core::Ref<engine::core::GameObject> CollectEffect;
    engine::core::Ref<engine::core::GameObject> CollectTimeEffect;
    engine::core::Ref<engine::core::GameObject> CollistionEffect;
    int FruitID = 0;
    // The fruit look and the pictures it can show, one per fruit.
    Sprite Fruit;
    std::vector<std::shared_ptr<engine::render::Texture2D>> FruitSprite;
    Sprite TimeSprite, NormalSprite, SpikeSprite, FadeSprite, WrongSprite;
    engine::core::Ref<engine::core::GameObject> TimerSprite;
    int ObstacleID = 0;
    Gift gift = Gift::Empty;
    ObstacleType obstacleType = ObstacleType::Empty;
    NormalType normalType = NormalType::Empty;
    bool isExit = false;

    // Seconds before a breaking platform breaks under the character.
    static constexpr float kBreakDelay = 0.1f;

    // Re-types the platform: its routines stop, every look goes, then the look of type shows.
    // A Normal platform with random draws its variant (plain, breaking, fading).
    void ChangeType(ObstacleType type, bool random);
    // Draws a gift: a clock or nothing while time runs short, else a fruit or nothing. Only a
    // plain or breaking Normal platform takes it.
    void RandomGift();
    void DisableAllObtsalce();
    // The name of the type, or of the variant for a Normal platform.
    const char* TypeName() const;

    void OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::physics2d::Collision2D& collision) override;

    engine::core::Routine TimerObstacle();
    engine::core::Routine FadeObstacle();

protected:
    void Awake() override;

private:
    // Collects the gift it carries (a fruit pays a coin, a clock adds time); at most once.
    void CollectGift();
    engine::fx::Animator* AnimatorOf(const engine::core::Ref<engine::core::GameObject>& look) const;
    static void Show(const Sprite& sprite, bool shown);
    static void Show(const engine::core::Ref<engine::core::GameObject>& object, bool shown);
};

}  // namespace colorwood
