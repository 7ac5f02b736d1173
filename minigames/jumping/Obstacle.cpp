/*
 * Swaps the looks of one platform and turns the character's landing into a gift, a break, a fade
 * or the end of the game. ChangeType clears the platform and RandomGift may then add a gift, so
 * they run in that order. A landing reports the platform to Controller, then acts on obstacleType
 * and normalType. Breaking and fading platforms go on in a routine, which later reads isExit to
 * learn whether the character is still there.
 */
#include "minigames/jumping/Obstacle.h"

#include "minigames/jumping/Controller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/fx/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace colorwood {

using engine::core::GameObject;
using engine::core::Ref;

void Obstacle::Awake() {
    // Only the child looks show; the platform's own picture only gives its size.
    if (auto* own = gameObject()->GetComponent<engine::render::SpriteRenderer>()) own->color.a = 0.0f;
}

void Obstacle::Show(const Sprite& sprite, bool shown) {
    if (sprite) sprite->gameObject()->SetActive(shown);
}

void Obstacle::Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

engine::fx::Animator* Obstacle::AnimatorOf(const Ref<GameObject>& look) const {
    return look ? look->GetComponent<engine::fx::Animator>() : nullptr;
}

void Obstacle::DisableAllObtsalce() {
    Show(CollistionEffect, false);
    for (const Sprite* look : {&NormalSprite, &SpikeSprite, &FadeSprite, &WrongSprite, &TimeSprite, &Fruit})
        Show(*look, false);
    Show(TimerSprite, false);
    Show(CollectEffect, false);
    Show(CollectTimeEffect, false);
}

// A Normal platform answers with its variant, so a breaking one gives "Timer"; the other types
// fall through to the second switch.
const char* Obstacle::TypeName() const {
    if (obstacleType == ObstacleType::Normal) {
        switch (normalType) {
            case NormalType::Normal: return "Normal";
            case NormalType::Timer: return "Timer";
            case NormalType::Fade: return "Fade";
            case NormalType::Empty: return "Empty";
        }
    }
    switch (obstacleType) {
        case ObstacleType::Normal: return "Normal";
        case ObstacleType::Spike: return "Spike";
        case ObstacleType::Empty: return "Empty";
        case ObstacleType::Wrong: return "Wrong";
    }
    return "";
}

void Obstacle::ChangeType(ObstacleType type, bool random) {
    // Both animator resets come before DisableAllObtsalce: once the looks are hidden, the
    // activeSelf tests would fail and the triggers would not fire.
    if (TimerSprite && TimerSprite->activeSelf())
        if (auto* a = AnimatorOf(TimerSprite)) a->SetTrigger("Reset");
    // The fade look's trigger both starts and undoes the fade: fired here only to undo one.
    if (FadeSprite && FadeSprite->gameObject()->activeSelf() && FadeSprite->color.a < 1.0f)
        if (auto* a = AnimatorOf(Ref<GameObject>(FadeSprite->gameObject()))) a->SetTrigger("Fade");
    // A break or fade still pending from the former type would otherwise go on and could end the
    // game on the new one.
    StopAllCoroutines();
    DisableAllObtsalce();
    obstacleType = type;
    // RandomGift relies on gift being Empty here, since it returns early without touching it for
    // platforms that take none.
    normalType = NormalType::Empty;
    gift = Gift::Empty;
    switch (type) {
        case ObstacleType::Wrong: Show(WrongSprite, true); break;
        case ObstacleType::Spike: Show(SpikeSprite, true); break;
        case ObstacleType::Empty: break;
        case ObstacleType::Normal:
            // Range leaves out its upper bound, so the draw is 0, 1 or 2: plain, breaking or
            // fading, never NormalType::Empty.
            normalType = random ? static_cast<NormalType>(engine::core::Random::Range(0, 3))
                                : NormalType::Normal;
            if (normalType == NormalType::Normal) Show(NormalSprite, true);
            if (normalType == NormalType::Timer) Show(TimerSprite, true);
            if (normalType == NormalType::Fade) Show(FadeSprite, true);
            break;
    }
}

void Obstacle::RandomGift() {
    const Controller* game = Controller::instance.Get();
    const float time = game ? game->Timevalue : 1.0f;
    // With no Controller, time counts as 1 and fruit is on offer. At Timevalue 0.2 the draw is a
    // clock or nothing, at 0.35 or more a fruit or nothing.
    const Gift drawn = time < 0.35f ? (engine::core::Random::Range(0, 2) == 0 ? Gift::Empty : Gift::Time)
                                    : (engine::core::Random::Range(0, 2) == 0 ? Gift::Fruit : Gift::Empty);
    if (obstacleType != ObstacleType::Normal) {
        Show(Fruit, false);
        Show(TimeSprite, false);
        return;
    }
    if (normalType != NormalType::Normal && normalType != NormalType::Timer) return;
    gift = drawn;
    switch (drawn) {
        case Gift::Time:
            Show(TimeSprite, true);
            Show(Fruit, false);
            break;
        case Gift::Fruit:
            // With no pictures there is no valid index to draw, so the platform carries nothing.
            if (FruitSprite.empty()) {
                gift = Gift::Empty;
                break;
            }
            FruitID = engine::core::Random::Range(0, static_cast<int>(FruitSprite.size()));
            if (Fruit) Fruit->texture = FruitSprite[FruitID];
            Show(Fruit, true);
            Show(TimeSprite, false);
            Show(CollectEffect, false);
            break;
        case Gift::Empty:
            Show(Fruit, false);
            Show(TimeSprite, false);
            Show(CollectEffect, false);
            break;
    }
}

void Obstacle::CollectGift() {
    Controller* game = Controller::instance.Get();
    if (gift == Gift::Time) {
        Show(TimeSprite, false);
        if (game) {
            game->AddTime(Controller::kClockTime);
            game->PlayCollectTimeAudio();
        }
        Show(CollectTimeEffect, true);
    } else if (gift == Gift::Fruit) {
        if (game && Fruit) game->AddCoins(Fruit->transform()->position());
        Show(Fruit, false);
        Show(CollectEffect, true);
        if (game) game->PlayCollectFruitAudio();
    }
    // A gift pays once, however often the character lands here.
    gift = Gift::Empty;
}

void Obstacle::OnCollisionEnter2D(const engine::physics2d::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    Controller* game = Controller::instance.Get();
    // Cleared at each landing, so a routine started below sees true only if the character leaves
    // after this landing.
    isExit = false;
    if (game) {
        game->CurrentObstacle = ObstacleID;
        game->MakePlayerIdle();
    }
    // Spikes, a wrong platform, an empty place and a Normal one with no variant all end the game
    // on touch.
    if (obstacleType != ObstacleType::Normal || normalType == NormalType::Empty) {
        if (game) game->ForceGameOver();
        return;
    }
    switch (normalType) {
        case NormalType::Fade:
            if (FadeSprite)
                if (auto* a = AnimatorOf(Ref<GameObject>(FadeSprite->gameObject()))) a->SetTrigger("Fade");
            StartCoroutine(FadeObstacle());
            break;
        case NormalType::Timer:
            CollectGift();
            StartCoroutine(TimerObstacle());
            break;
        case NormalType::Normal: {
            // Read before CollectGift, which empties gift; the landing effect shows only when
            // there was no gift to show its own.
            const bool hadGift = gift != Gift::Empty;
            CollectGift();
            if (!hadGift) Show(CollistionEffect, true);
            break;
        }
        case NormalType::Empty: break;
    }
}

void Obstacle::OnCollisionExit2D(const engine::physics2d::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag("Player")) isExit = true;
}

// The platform breaks after kBreakDelay even if the character has left; only a character still on
// it ends the game.
engine::core::Routine Obstacle::TimerObstacle() {
    co_await engine::core::WaitForSeconds(kBreakDelay);
    if (auto* a = AnimatorOf(TimerSprite)) a->SetBool("Destroy", true);
    if (Controller::instance) Controller::instance->PlayBreakAudio();
    if (!isExit && Controller::instance) Controller::instance->ForceGameOver();
}

// Polls the alpha once a frame until it reaches zero, so the length of the fade sets how long the
// character may stay. With no FadeSprite the loop ends at once.
engine::core::Routine Obstacle::FadeObstacle() {
    while (FadeSprite && FadeSprite->color.a > 0.0f) co_await engine::core::NextFrame();
    engine::core::Log::Info("Fade");
    // The second trigger undoes the fade after a game over; if the character left in time, the
    // platform stays faded until ChangeType.
    if (!isExit && Controller::instance) {
        Controller::instance->ForceGameOver();
        if (FadeSprite)
            if (auto* a = AnimatorOf(Ref<GameObject>(FadeSprite->gameObject()))) a->SetTrigger("Fade");
    }
}

}  // namespace colorwood
