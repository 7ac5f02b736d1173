#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/Ease.h"

namespace engine::tween {

class SequenceTween;

// How a tween repeats: Restart jumps back to the start value for every loop, Yoyo plays
// every second loop backwards.
enum class LoopType { Restart, Yoyo };

// Which clock drives a top-level tween: the game's scaled frame time, or real time that
// keeps running while the game's time scale is 0 (a paused game, a panel animation).
enum class TweenTime { Scaled, Unscaled };

// One animation on the tween timeline: a delay, then one or more loops of `duration`
// seconds, with its easing, callbacks and life state. Subclasses say what a point of the
// timeline means (a value between two ends, a shake, a jump, a sequence of tweens).
// A TweenManager owns top-level tweens; a SequenceTween owns the tweens put into it.
// Code reaches a tween only through a TweenHandle. Main thread only.
//
// Callbacks may start, kill or complete any tween, this one included; after every call
// out (callbacks, getters, setters) the tween checks whether it is still alive before it
// touches anything else.
class Tween {
public:
    explicit Tween(double durationSeconds);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings. Delay and loops are fixed once the tween has started or joined a
    // sequence (a sequence lays its children out when they join); later changes are
    // refused with a log line.
    void SetDelay(float seconds);
    // loops: how many times the timeline plays; -1 (any negative) repeats forever, 0 counts
    // as 1.
    void SetLoops(int loops, LoopType type);
    void SetEase(Ease ease, float overshoot, float period);
    void SetEase(EaseFunction curve);
    void SetTime(TweenTime time) { m_time = time; }
    void SetTarget(const void* target) { m_target = target; }
    void SetOwner(const void* owner) { m_owner = owner; }
    // Asked before the tween reads or writes its target; once it answers false the tween
    // dies silently, running none of its callbacks (they would reach the same target).
    void SetGuard(std::function<bool()> guard) { m_guard = std::move(guard); }
    void SetOnStart(std::function<void()> f) { m_onStart = std::move(f); }
    void SetOnUpdate(std::function<void()> f) { m_onUpdate = std::move(f); }
    void SetOnStepComplete(std::function<void()> f) { m_onStepComplete = std::move(f); }
    void SetOnComplete(std::function<void()> f) { m_onComplete = std::move(f); }
    void SetOnKill(std::function<void()> f) { m_onKill = std::move(f); }

    const void* Target() const { return m_target; }
    const void* Owner() const { return m_owner; }
    TweenTime Time() const { return m_time; }
    bool IsAlive() const { return !m_dead; }
    bool IsPaused() const { return m_paused; }
    bool HasStarted() const { return m_started; }
    bool IsInSequence() const { return m_parent != nullptr; }
    // Seconds of one loop.
    double Duration() const { return m_duration; }
    float Delay() const { return m_delay; }
    // The loop count as set: at least 1, or -1 for endless.
    int Loops() const { return m_loops; }
    LoopType LoopStyle() const { return m_loopType; }
    bool IsEndless() const { return m_loops < 0 && m_duration > 0.0; }
    // Seconds from the start of the delay to the end of the last loop (endless tweens
    // count one loop).
    double Span() const;

    // Top-level control. Advance moves the timeline on by deltaSeconds (negative counts as
    // 0); a tween in a sequence is moved by its sequence instead and ignores Advance.
    void Advance(double deltaSeconds);
    // Jumps to the end of the last loop (for an endless tween, the end value of a forward
    // loop), runs OnUpdate, OnStepComplete and OnComplete once, then dies (OnKill).
    // A tween that has not started yet starts first (OnStart). No-op when dead.
    void Complete();
    // Without completion: dies where it stands and runs only OnKill; with it: Complete().
    void Kill(bool complete);
    void Pause() { m_paused = true; }
    void Play() { m_paused = false; }

    // Sequence control: moves a child to `seconds` after the start of its slot (its delay
    // included). Times outside the slot clamp to its ends; a child whose slot has not been
    // reached yet stays untouched and unstarted.
    void GoTo(double seconds);
    // Moves a started child back to the beginning of its first loop (a restarting
    // sequence does this before its next loop).
    void Rewind();
    void AttachTo(SequenceTween* parent) { m_parent = parent; }

protected:
    // Reads the start value from the target. Called once, when the delay has passed.
    virtual void Startup() {}
    // Shows the timeline point `fraction` (0..1 of one loop, already turned round for
    // backward loops, not yet eased). loopSeconds is the same point in seconds from the
    // start of the loop, computed without going through the fraction, so that a sequence
    // meets its children's slot boundaries exactly.
    virtual void Apply(float fraction, double loopSeconds) = 0;
    // A new loop begins (pass 0 is the first). Sequences rewind their children here.
    virtual void OnPassBegin(std::int64_t pass) { (void)pass; }
    // The tween has just died; sequences kill their children here.
    virtual void OnDeath() {}
    // Rewind() has just moved the tween back to its beginning.
    virtual void OnRewound() {}
    // True while Rewind() runs: going back to the beginning is not playing backwards, so
    // sequences fire no callbacks on the way.
    bool IsRewinding() const { return m_rewinding; }

    float Eased(float fraction) const;
    // True when the easing is the plain Linear curve (Eased(f) == f).
    bool IsLinear() const { return !m_curve && m_ease == Ease::Linear; }
    // True while the target is there; otherwise the tween dies silently and this is false.
    bool CheckGuard();
    // Dies without running any callback.
    void DieSilently();
    // Runs a callback (a copy, since the callback may replace itself) and reports whether
    // the tween is still alive afterwards.
    bool Fire(const std::function<void()>& callback);

    double m_duration = 0.0;

private:
    double TotalDuration() const;
    std::int64_t LastPass() const;
    double LoopSecondsAt(double position, std::int64_t pass) const;
    float EndFraction(std::int64_t pass) const;
    bool Begin();
    void CompleteNow();
    bool ApplyChecked(double loopSeconds);
    bool ApplyEnd();
    void MoveTo(double position);
    void Finish(bool dieAfterwards);
    void Die();

    float m_delay = 0.0f;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = Ease::OutQuad;
    float m_overshoot = kDefaultOvershoot;
    float m_period = 0.0f;
    EaseFunction m_curve;
    TweenTime m_time = TweenTime::Scaled;
    const void* m_target = nullptr;
    const void* m_owner = nullptr;
    std::function<bool()> m_guard;
    std::function<void()> m_onStart;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onStepComplete;
    std::function<void()> m_onComplete;
    std::function<void()> m_onKill;

    SequenceTween* m_parent = nullptr;
    double m_delayElapsed = 0.0;
    // Seconds since the end of the delay, over all loops.
    double m_position = 0.0;
    std::int64_t m_pass = 0;
    bool m_started = false;
    bool m_applied = false;
    bool m_paused = false;
    bool m_dead = false;
    bool m_completing = false;
    bool m_dieAfterCompleting = false;
    bool m_completeFired = false;
    bool m_rewinding = false;
};

}  // namespace engine::tween
