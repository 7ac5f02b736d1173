/*
 * Keeps a list of shared tween pointers, advances the live top-level ones each frame, and kills,
 * completes or looks them up on request. Killing only marks a tween dead; its entry stays in the
 * list until the sweep that ends Update, so queries filter the list instead of trusting its size.
 * Calls that kill or complete work on a copied list, because callbacks may add tweens meanwhile.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/tween/JumpTween.h"
#include "platform/tween/SequenceTween.h"
#include "platform/tween/ShakeTween.h"

namespace engine::tween {

namespace {

// KillAll gives callbacks that keep starting tweens this many rounds before it gives up.
constexpr int kMaxKillRounds = 100;

// Runs on the manager's clock: alive and not moved by a sequence.
bool IsLiveTopLevel(const std::shared_ptr<Tween>& tween) {
    return tween->IsAlive() && !tween->IsInSequence();
}

}  // namespace

TweenManager::TweenManager() = default;

// Tweens left at the end die without callbacks: what those would reach may already be
// gone.
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Main() {
    static TweenManager manager;
    return manager;
}

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
    // The handle must be made before the move below, which leaves the local pointer empty.
    TweenHandle handle{std::weak_ptr<Tween>(tween)};
    m_tweens.push_back(std::move(tween));
    return handle;
}

TweenHandle TweenManager::AddShake(std::function<core::Vector3()> getter,
                                   std::function<void(core::Vector3)> setter, float durationSeconds,
                                   core::Vector3 strength, int vibrato, float randomness,
                                   bool fadeOut, bool planar) {
    return Add(std::make_shared<ShakeTween>(std::move(getter), std::move(setter),
                                            static_cast<double>(durationSeconds), strength, vibrato,
                                            randomness, fadeOut, planar));
}

TweenHandle TweenManager::AddJump(std::function<core::Vector3()> getter,
                                  std::function<void(core::Vector3)> setter, core::Vector3 endValue,
                                  float jumpPower, int jumps, float durationSeconds) {
    return Add(std::make_shared<JumpTween>(std::move(getter), std::move(setter), endValue,
                                           jumpPower, jumps, static_cast<double>(durationSeconds)));
}

SequenceHandle TweenManager::Sequence() {
    auto sequence = std::make_shared<SequenceTween>();
    // Stored directly rather than through Add, since the returned handle needs the concrete
    // SequenceTween type.
    m_tweens.push_back(sequence);
    return SequenceHandle(sequence);
}

core::HookId TweenManager::Install(core::Engine& engine) {
    // Replacing the token frees the previous one, so an earlier hook finds its weak pointer
    // expired and does nothing. The manager's destruction expires it the same way.
    m_hookToken = std::make_shared<TweenManager*>(this);
    std::weak_ptr<TweenManager*> token = m_hookToken;
    return engine.AddFrameHook(core::FramePhase::AfterUpdate, [token, &engine] {
        if (auto manager = token.lock()) {
            const core::Clock& clock = engine.clock();
            (*manager)->Update(static_cast<float>(clock.deltaTime),
                               static_cast<float>(clock.unscaledDeltaTime));
        }
    });
}

void TweenManager::Update(float deltaSeconds, float unscaledDeltaSeconds) {
    // A nested Update would move tweens twice in a frame, and its sweep could shrink the vector
    // below the count the outer loop still indexes by.
    if (m_updating) {
        core::Log::Error("Tween: Update called from inside a tween callback; ignored");
        return;
    }
    m_updating = true;
    // Index loop over the count at the start: callbacks may append tweens (they wait for
    // the next frame) and the vector may grow under us, so each tween is copied out and
    // held while it runs.
    const std::size_t count = m_tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<Tween> tween = m_tweens[i];
        // Tested at each tween's turn, because a callback earlier in this pass may have killed it
        // or put it into a sequence.
        if (!IsLiveTopLevel(tween)) continue;
        tween->Advance(tween->Time() == TweenTime::Unscaled ? unscaledDeltaSeconds : deltaSeconds);
    }
    m_updating = false;
    Sweep();
}

// Drops dead tweens, and also those that have joined a sequence, which owns them from then on.
// Only Update calls this, after its index loop is done.
void TweenManager::Sweep() {
    std::erase_if(m_tweens, [](const std::shared_ptr<Tween>& t) { return !IsLiveTopLevel(t); });
}

// The copies keep the tweens alive and the iteration valid while callbacks append to m_tweens.
std::vector<std::shared_ptr<Tween>> TweenManager::LiveTopLevel() const {
    std::vector<std::shared_ptr<Tween>> live;
    live.reserve(m_tweens.size());
    for (const auto& t : m_tweens) {
        if (IsLiveTopLevel(t)) live.push_back(t);
    }
    return live;
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    int hits = 0;
    for (const auto& tween : LiveTopLevel()) {
        // An earlier kill in this loop may have ended this tween through its callbacks; it is then
        // not counted.
        if (!tween->IsAlive()) continue;
        if (tween->Target() == target) {
            tween->Kill(complete);
            ++hits;
        } else if (auto* sequence = dynamic_cast<SequenceTween*>(tween.get())) {
            // Reached only when the sequence's own target differs. A sequence that matches itself
            // is killed whole and counts as one hit.
            hits += sequence->KillChildrenByTarget(target, complete);
        }
    }
    return hits;
}

int TweenManager::KillByOwner(const void* owner, bool complete) {
    // nullptr is the owner of tweens that never had one set, so without this return they would all
    // match.
    if (owner == nullptr) return 0;
    int hits = 0;
    for (const auto& tween : LiveTopLevel()) {
        if (!tween->IsAlive() || tween->Owner() != owner) continue;
        tween->Kill(complete);
        ++hits;
    }
    return hits;
}

int TweenManager::KillAll(bool complete) {
    int hits = 0;
    // Round 0 kills what was running; later rounds kill what the callbacks started meanwhile,
    // without completing them.
    for (int round = 0;; ++round) {
        // Taken afresh each round to pick up new tweens. If round 0 kills three and one OnKill
        // starts another, round 1 kills that one and the result is 4.
        const auto live = LiveTopLevel();
        if (live.empty()) break;
        // Rounds 0 to 100 may kill; if something is still live at round 101, the loop logs and
        // stops.
        if (round > kMaxKillRounds) {
            core::Log::Error("Tween: KillAll gave up on callbacks that keep starting tweens");
            break;
        }
        for (const auto& tween : live) {
            if (!tween->IsAlive()) continue;
            tween->Kill(complete && round == 0);
            ++hits;
        }
    }
    return hits;
}

int TweenManager::CompleteAll() {
    int hits = 0;
    // One snapshot, taken before the first completion, is what leaves out tweens that the
    // completions start.
    for (const auto& tween : LiveTopLevel()) {
        if (!tween->IsAlive()) continue;
        tween->Complete();
        ++hits;
    }
    return hits;
}

bool TweenManager::IsTweening(const void* target) const {
    for (const auto& tween : m_tweens) {
        if (!IsLiveTopLevel(tween)) continue;
        if (tween->Target() == target) return true;
        if (auto* sequence = dynamic_cast<const SequenceTween*>(tween.get())) {
            if (sequence->ContainsTarget(target)) return true;
        }
    }
    return false;
}

// Counts by filter, as tweens killed since the last sweep are still in the list.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_tweens.begin(), m_tweens.end(), IsLiveTopLevel));
}

}  // namespace engine::tween
