#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"

namespace engine::tween {

// A timeline of tweens and callbacks: tweens appended one after the other, joined to run
// alongside the previous one, or inserted at a time; pauses; callbacks at points in time.
// The sequence owns the tweens put into it and moves them itself; its own delay, loops,
// easing (Linear unless set) and callbacks work like any tween's. A child still starts
// (reads its start value, runs OnStart) only when the sequence reaches it, so a tween
// appended after another starts from where the first one left the value.
// Children may be killed or completed on their own; the sequence then skips them.
class SequenceTween final : public Tween {
public:
    SequenceTween();
    ~SequenceTween() override;

    // Building, allowed until the sequence starts. Each call checks the child (alive, not
    // started, not in a sequence, not this one); a refused child is logged and left alone.
    // A child's delay and loops count in its length; an endless child plays once here.
    bool Append(const std::shared_ptr<Tween>& child);
    bool Join(const std::shared_ptr<Tween>& child);
    bool Insert(double atSeconds, const std::shared_ptr<Tween>& child);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(double atSeconds, std::function<void()> callback);

    // Kills (or completes) every child, nested sequences included, whose target is
    // `target`. Returns how many were hit.
    int KillChildrenByTarget(const void* target, bool complete);
    bool ContainsTarget(const void* target) const;

protected:
    void Apply(float fraction, double loopSeconds) override;
    void OnPassBegin(std::int64_t pass) override;
    void OnDeath() override;
    void OnRewound() override;

private:
    struct Item {
        double at = 0.0;
        std::shared_ptr<Tween> tween;
        std::function<void()> callback;
        bool fired = false;
    };

    bool CanBuild(const char* what) const;
    bool Accept(const std::shared_ptr<Tween>& child);
    void Place(double at, const std::shared_ptr<Tween>& child);

    std::vector<Item> m_items;
    double m_lastStart = 0.0;
    double m_local = 0.0;
    bool m_sorted = false;
};

}  // namespace engine::tween
