#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenValue.h"
#include "platform/tween/ValueTween.h"

namespace engine::tween {

class SequenceTween;

// Runs every tween of the app: creates them, advances them once per frame and finds them
// by target. The app uses the one Main() instance, ticked by the frame loop; tests make
// their own. Everything here is main-thread only.
//
// Tweens started during Update (from a callback) begin moving with the next Update.
// Tweens killed during Update stop at once and are dropped at its end.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The app's manager.
    static TweenManager& Main();

    // Ticks this manager once per frame of `engine`, after the components' Update (the
    // AfterUpdate phase), with the engine clock's scaled and unscaled frame times. Installing
    // again (on this or another engine) retires the earlier hook, so the manager is never
    // ticked twice a frame. The hook does nothing once the manager is gone; it lives as long
    // as the engine. Returns the hook, for Engine::RemoveFrameHook.
    core::HookId Install(core::Engine& engine);

    // Advances every top-level tween by deltaSeconds (the game's scaled frame time) or,
    // for tweens set to TweenTime::Unscaled, by unscaledDeltaSeconds (real frame time).
    void Update(float deltaSeconds, float unscaledDeltaSeconds);

    // A tween of a float, Vector2, Vector3, Vector4 or Color from its value at the start
    // to endValue in durationSeconds, read with getter() and written with setter(value).
    template <TweenValue T, class Getter, class Setter>
    TweenHandle To(Getter&& getter, Setter&& setter, T endValue, float durationSeconds) {
        return Add(
            std::make_shared<ValueTween<T>>(std::function<T()>(std::forward<Getter>(getter)),
                                            std::function<void(T)>(std::forward<Setter>(setter)),
                                            endValue, static_cast<double>(durationSeconds)));
    }

    // A shake of a Vector2 or Vector3 (the getter's type) around its value at the start;
    // it ends exactly there. strength: largest offset per axis; vibrato: offsets per
    // second; randomness: degrees 0..180; fadeOut: offsets shrink to nothing over the
    // shake. Linear easing unless set.
    template <class Getter, class Setter>
    TweenHandle Shake(Getter&& getter, Setter&& setter, float durationSeconds,
                      float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        const float z = std::is_same_v<T, core::Vector2> ? 0.0f : strength;
        return Shake(std::forward<Getter>(getter), std::forward<Setter>(setter), durationSeconds,
                     core::Vector3(strength, strength, z), vibrato, randomness, fadeOut);
    }
    // The same with a strength per axis.
    template <class Getter, class Setter>
    TweenHandle Shake(Getter&& getter, Setter&& setter, float durationSeconds,
                      core::Vector3 strength, int vibrato = 10, float randomness = 90.0f,
                      bool fadeOut = true) {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<T, core::Vector2> || std::is_same_v<T, core::Vector3>,
                      "shakes move a Vector2 or a Vector3");
        auto [get, set] = AsVector3<T>(std::forward<Getter>(getter), std::forward<Setter>(setter));
        return AddShake(std::move(get), std::move(set), durationSeconds, strength, vibrato,
                        randomness, fadeOut, std::is_same_v<T, core::Vector2>);
    }

    // A jump of a Vector2 or Vector3 to endValue: a straight path with `jumps` parabolic
    // hops of jumpPower height in y on top of it.
    template <class Getter, class Setter, class T>
    requires(std::is_same_v<T, core::Vector2> || std::is_same_v<T, core::Vector3>) TweenHandle
        Jump(Getter&& getter, Setter&& setter, T endValue, float jumpPower, int jumps,
             float durationSeconds) {
        auto [get, set] = AsVector3<T>(std::forward<Getter>(getter), std::forward<Setter>(setter));
        return AddJump(std::move(get), std::move(set), core::Vector3(endValue), jumpPower, jumps,
                       durationSeconds);
    }

    // An empty sequence, to be filled with Append, Join, Insert and the rest.
    SequenceHandle Sequence();

    // Kills every tween whose target is `target`, including those inside sequences;
    // complete = true jumps each to its end and runs its OnComplete first. Returns how
    // many tweens were hit.
    int KillByTarget(const void* target, bool complete = false);
    // Kills every top-level tween (sequences with what they hold) whose owner is `owner`
    // (SetOwner); complete = true jumps each to its end first. Tweens of other owners, such as
    // an app-lifetime object's flying coin, keep running. Returns how many were hit.
    int KillByOwner(const void* owner, bool complete = false);
    // Kills every tween. With complete = true each first jumps to its end and runs its
    // OnComplete. Tweens started by callbacks while this runs are killed too (without
    // completing), so nothing is running when it returns.
    int KillAll(bool complete = false);
    // Completes every running tween (tweens the completions start keep running).
    int CompleteAll();
    // Whether a live tween (or a sequence holding one) has this target.
    bool IsTweening(const void* target) const;
    // Live top-level tweens (a sequence counts once).
    std::size_t ActiveCount() const;

private:
    template <class T, class Getter, class Setter>
    static std::pair<std::function<core::Vector3()>, std::function<void(core::Vector3)>> AsVector3(
        Getter&& getter, Setter&& setter) {
        if constexpr (std::is_same_v<T, core::Vector3>) {
            return {std::function<core::Vector3()>(std::forward<Getter>(getter)),
                    std::function<void(core::Vector3)>(std::forward<Setter>(setter))};
        } else {
            std::function<core::Vector2()> get2(std::forward<Getter>(getter));
            std::function<void(core::Vector2)> set2(std::forward<Setter>(setter));
            return {[get2] { return core::Vector3(get2()); },
                    [set2](core::Vector3 v) { set2(v.XY()); }};
        }
    }

    TweenHandle AddShake(std::function<core::Vector3()> getter,
                         std::function<void(core::Vector3)> setter, float durationSeconds,
                         core::Vector3 strength, int vibrato, float randomness, bool fadeOut,
                         bool planar);
    TweenHandle AddJump(std::function<core::Vector3()> getter,
                        std::function<void(core::Vector3)> setter, core::Vector3 endValue,
                        float jumpPower, int jumps, float durationSeconds);
    TweenHandle Add(std::shared_ptr<Tween> tween);
    std::vector<std::shared_ptr<Tween>> LiveTopLevel() const;
    void Sweep();

    std::vector<std::shared_ptr<Tween>> m_tweens;
    bool m_updating = false;
    // The installed frame hook holds this weakly: it ticks only while the token is the
    // current one and the manager is alive.
    std::shared_ptr<TweenManager*> m_hookToken;
};

}  // namespace engine::tween
