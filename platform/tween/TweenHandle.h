#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace engine::tween {

// The controls shared by TweenHandle and SequenceHandle. Setters return the handle, so a
// tween is set up in one expression:
//     manager.To(get, set, 1.0f, 0.2f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(f);
// A handle does not keep its tween alive; once the tween has ended (completed, killed,
// or its target gone) every call on the handle is a no-op and IsActive() is false.
template <class Self>
class TweenControls {
public:
    // Overshoot and period matter only for the curves that have them (Back, Flash).
    Self& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = 0.0f) {
        return With([&](Tween& t) { t.SetEase(ease, overshoot, period); });
    }
    // A curve authored in a scene (elapsed fraction in, progress out).
    Self& SetEase(EaseFunction curve) {
        return With([&](Tween& t) { t.SetEase(std::move(curve)); });
    }
    // Seconds before the tween starts (and reads its start value).
    Self& SetDelay(float seconds) {
        return With([&](Tween& t) { t.SetDelay(seconds); });
    }
    // loops: number of plays, -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return With([&](Tween& t) { t.SetLoops(loops, type); });
    }
    // TweenTime::Unscaled keeps the tween running on real time while the game is paused.
    Self& SetUpdate(TweenTime time) {
        return With([&](Tween& t) { t.SetTime(time); });
    }
    // The key KillByTarget finds the tween by (usually the object it animates).
    Self& SetTarget(const void* target) {
        return With([&](Tween& t) { t.SetTarget(target); });
    }
    // Who started the tween (a scene's controller, the app-lifetime wallet), for
    // KillByOwner: a scene that clears its own tweens leaves everybody else's running.
    Self& SetOwner(const void* owner) {
        return With([&](Tween& t) { t.SetOwner(owner); });
    }
    // While `alive` answers true the target exists; once it answers false the tween dies
    // without writing to the target or running any callback.
    Self& SetGuard(std::function<bool()> alive) {
        return With([&](Tween& t) { t.SetGuard(std::move(alive)); });
    }
    // The tween lives only as long as `owner`.
    Self& SetGuard(std::weak_ptr<const void> owner) {
        return SetGuard(std::function<bool()>([owner] { return !owner.expired(); }));
    }
    // The tween lives only as long as the game object or component `target`.
    template <class T>
    Self& SetGuard(const core::Ref<T>& target) {
        return SetGuard(std::function<bool()>([target] { return target.IsAlive(); }));
    }
    // When the delay has passed and the tween begins.
    Self& OnStart(std::function<void()> f) {
        return With([&](Tween& t) { t.SetOnStart(std::move(f)); });
    }
    // After every change of the value.
    Self& OnUpdate(std::function<void()> f) {
        return With([&](Tween& t) { t.SetOnUpdate(std::move(f)); });
    }
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> f) {
        return With([&](Tween& t) { t.SetOnStepComplete(std::move(f)); });
    }
    // Once, when the tween reaches its end (or is completed).
    Self& OnComplete(std::function<void()> f) {
        return With([&](Tween& t) { t.SetOnComplete(std::move(f)); });
    }
    // Once, when the tween dies for any reason except its target being gone.
    Self& OnKill(std::function<void()> f) {
        return With([&](Tween& t) { t.SetOnKill(std::move(f)); });
    }

    // complete = false: stops where it stands, OnComplete never runs. complete = true:
    // jumps to the end value and runs OnComplete once.
    void Kill(bool complete = false) const {
        if (auto t = m_tween.lock()) t->Kill(complete);
    }
    void Complete() const {
        if (auto t = m_tween.lock()) t->Complete();
    }
    void Pause() const {
        if (auto t = m_tween.lock()) t->Pause();
    }
    void Play() const {
        if (auto t = m_tween.lock()) t->Play();
    }
    // Alive: waiting for its delay, running or paused.
    bool IsActive() const {
        auto t = m_tween.lock();
        return t && t->IsAlive();
    }
    // Alive and not paused.
    bool IsPlaying() const {
        auto t = m_tween.lock();
        return t && t->IsAlive() && !t->IsPaused();
    }
    // Forgets the tween (the tween itself plays on).
    void Reset() { m_tween.reset(); }

    // For the engine's own code; nullptr once the tween is gone.
    std::shared_ptr<Tween> Get() const { return m_tween.lock(); }

protected:
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<Tween> tween) : m_tween(std::move(tween)) {}

    template <class F>
    Self& With(F&& f) {
        // Holding the tween for the call keeps it alive whatever the setter triggers.
        if (auto t = m_tween.lock(); t && t->IsAlive()) f(*t);
        return static_cast<Self&>(*this);
    }

    std::weak_ptr<Tween> m_tween;
};

// A weak handle on any tween, sequences included. Copyable; empty by default.
class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : TweenControls(std::move(tween)) {}
};

class SequenceTween;

// A weak handle on a sequence, with its building calls. Building is allowed until the
// sequence starts (its first update); refusals are logged.
class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<SequenceTween>& sequence);

    // After everything so far.
    SequenceHandle& Append(const TweenHandle& tween);
    // At the same time as the tween added last.
    SequenceHandle& Join(const TweenHandle& tween);
    // At `seconds` from the start of the sequence.
    SequenceHandle& Insert(float seconds, const TweenHandle& tween);
    // A pause of `seconds` after everything so far.
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float seconds, std::function<void()> callback);

    // The same sequence as a plain handle, for storing with other tweens or nesting.
    TweenHandle AsTween() const { return TweenHandle(m_tween); }
    operator TweenHandle() const { return AsTween(); }

private:
    std::shared_ptr<SequenceTween> Sequence() const;
};

}  // namespace engine::tween
