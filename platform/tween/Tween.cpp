#include "platform/tween/Tween.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"

namespace engine::tween {
namespace {

// A frame that crosses more loop ends than this (a tiny duration, a huge frame) plays
// only the last few of them; the skipped loops would not be visible anyway.
constexpr std::int64_t kMaxLoopEndsPerStep = 8;

}  // namespace

Tween::Tween(double durationSeconds)
    : m_duration(std::isfinite(durationSeconds) && durationSeconds > 0.0 ? durationSeconds : 0.0) {}

void Tween::SetDelay(float seconds) {
    if (m_started || m_parent != nullptr) {
        core::Log::Error(
            "Tween: the delay cannot change once the tween has started or joined "
            "a sequence");
        return;
    }
    m_delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

void Tween::SetLoops(int loops, LoopType type) {
    if (m_started || m_parent != nullptr) {
        core::Log::Error(
            "Tween: the loops cannot change once the tween has started or joined "
            "a sequence");
        return;
    }
    m_loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    m_loopType = type;
}

void Tween::SetEase(Ease ease, float overshoot, float period) {
    m_ease = ease;
    m_overshoot = overshoot;
    m_period = period;
    m_curve = nullptr;
}

void Tween::SetEase(EaseFunction curve) { m_curve = std::move(curve); }

double Tween::Span() const {
    if (m_duration <= 0.0) return m_delay;
    return m_delay + m_duration * (m_loops < 0 ? 1.0 : static_cast<double>(m_loops));
}

double Tween::TotalDuration() const {
    if (m_duration <= 0.0) return 0.0;
    if (m_loops < 0) return std::numeric_limits<double>::infinity();
    return m_duration * static_cast<double>(m_loops);
}

std::int64_t Tween::LastPass() const {
    if (m_duration <= 0.0 || m_loops < 0) return 0;
    return m_loops - 1;
}

double Tween::LoopSecondsAt(double position, std::int64_t pass) const {
    double raw = position - static_cast<double>(pass) * m_duration;
    raw = raw < 0.0 ? 0.0 : (raw > m_duration ? m_duration : raw);
    const bool backward = m_loopType == LoopType::Yoyo && pass % 2 == 1;
    return backward ? m_duration - raw : raw;
}

float Tween::EndFraction(std::int64_t pass) const {
    return m_loopType == LoopType::Yoyo && pass % 2 == 1 ? 0.0f : 1.0f;
}

float Tween::Eased(float fraction) const {
    if (!m_curve) return EaseValue(m_ease, fraction, m_overshoot, m_period);
    const float v = m_curve(fraction);
    return std::isfinite(v) ? v : fraction;
}

bool Tween::CheckGuard() {
    if (m_dead) return false;
    if (!m_guard || m_guard()) return !m_dead;
    DieSilently();
    return false;
}

void Tween::DieSilently() {
    if (m_dead) return;
    m_dead = true;
    OnDeath();
}

void Tween::Die() {
    if (m_dead) return;
    m_dead = true;
    OnDeath();
    if (m_onKill) {
        const auto onKill = m_onKill;
        onKill();
    }
}

bool Tween::Fire(const std::function<void()>& callback) {
    if (callback) {
        const auto copy = callback;
        copy();
    }
    return !m_dead;
}

bool Tween::Begin() {
    if (!CheckGuard()) return false;
    Startup();
    if (m_dead) return false;
    m_started = true;
    m_pass = 0;
    OnPassBegin(0);
    if (m_dead) return false;
    return Fire(m_onStart);
}

bool Tween::ApplyChecked(double loopSeconds) {
    if (!CheckGuard()) return false;
    const float fraction = m_duration > 0.0 ? static_cast<float>(loopSeconds / m_duration) : 1.0f;
    Apply(fraction, loopSeconds);
    return !m_dead;
}

bool Tween::ApplyEnd() {
    if (!CheckGuard()) return false;
    const float fraction = EndFraction(m_pass);
    Apply(fraction, fraction == 1.0f ? m_duration : 0.0);
    return !m_dead;
}

void Tween::Advance(double deltaSeconds) {
    if (m_dead || m_paused || m_parent != nullptr) return;
    double dt = deltaSeconds > 0.0 && std::isfinite(deltaSeconds) ? deltaSeconds : 0.0;
    if (!m_started) {
        m_delayElapsed += dt;
        if (m_delayElapsed < m_delay) return;
        // The part of this frame after the delay already counts, so timing does not
        // depend on how frames fall.
        dt = m_delayElapsed - m_delay;
        if (!Begin()) return;
    }
    MoveTo(m_position + dt);
}

void Tween::MoveTo(double position) {
    const double total = TotalDuration();
    if (!(position > 0.0)) position = 0.0;
    const bool reachedEnd = position >= total;
    if (reachedEnd) position = total;
    const std::int64_t pass =
        reachedEnd ? LastPass() : static_cast<std::int64_t>(std::floor(position / m_duration));

    if (pass > m_pass) {
        if (pass - m_pass > kMaxLoopEndsPerStep) m_pass = pass - kMaxLoopEndsPerStep;
        while (m_pass < pass) {
            if (!ApplyEnd()) return;
            if (!Fire(m_onStepComplete)) return;
            ++m_pass;
            OnPassBegin(m_pass);
            if (m_dead) return;
        }
    } else if (pass < m_pass) {
        m_pass = pass;
        OnPassBegin(m_pass);
        if (m_dead) return;
    }
    if (position < total) m_completeFired = false;
    m_position = position;
    if (reachedEnd ? !ApplyEnd() : !ApplyChecked(LoopSecondsAt(position, m_pass))) return;
    m_applied = true;
    if (!Fire(m_onUpdate)) return;
    if (reachedEnd) Finish(m_parent == nullptr);
}

void Tween::Finish(bool dieAfterwards) {
    if (!m_completeFired) {
        m_completeFired = true;
        const bool wasCompleting = m_completing;
        m_completing = true;
        const bool alive = Fire(m_onStepComplete) && Fire(m_onComplete);
        m_completing = wasCompleting;
        if (!alive) return;
    }
    if (dieAfterwards || m_dieAfterCompleting) Die();
}

void Tween::Complete() {
    if (m_dead || m_completing) return;
    m_completing = true;
    CompleteNow();
    m_completing = false;
}

void Tween::CompleteNow() {
    if (!m_started && !Begin()) return;
    std::int64_t last = LastPass();
    if (IsEndless()) {
        // An endless tween has no last loop: it finishes at the end of the current loop,
        // or of the next one when the current one plays backwards.
        last = m_pass + (m_loopType == LoopType::Yoyo && m_pass % 2 == 1 ? 1 : 0);
    }
    if (last != m_pass) {
        m_pass = last;
        OnPassBegin(m_pass);
        if (m_dead) return;
    }
    m_position = IsEndless() ? static_cast<double>(m_pass + 1) * m_duration : TotalDuration();
    // A tween completed from outside may already have fired OnComplete inside its
    // sequence; it still ends, and OnComplete stays at one call per pass.
    if (!ApplyEnd()) return;
    m_applied = true;
    if (!Fire(m_onUpdate)) return;
    Finish(true);
}

void Tween::Kill(bool complete) {
    if (m_dead) return;
    if (complete && m_completing) {
        // A completion is already on its way (this is one of its callbacks): let it run
        // its course and make sure the tween ends with it.
        m_dieAfterCompleting = true;
        return;
    }
    if (complete) {
        Complete();
        return;
    }
    // OnKill may reach the target too, so a tween whose target is gone dies silently.
    if (!CheckGuard()) return;
    Die();
}

void Tween::GoTo(double seconds) {
    if (m_dead) return;
    double position = seconds - m_delay;
    if (!m_started) {
        if (position < 0.0) return;
        if (!Begin()) return;
    }
    const double total = TotalDuration();
    position = position < 0.0 ? 0.0 : (position > total ? total : position);
    if (m_applied && position == m_position) return;
    MoveTo(position);
}

void Tween::Rewind() {
    if (m_dead || !m_started) return;
    m_completeFired = false;
    const bool wasRewinding = m_rewinding;
    m_rewinding = true;
    if (m_duration <= 0.0) {
        // An instant tween has no beginning to show; it plays again when next reached.
        m_applied = false;
    } else if (!m_applied || m_position != 0.0 || m_pass != 0) {
        MoveTo(0.0);
    }
    if (!m_dead) OnRewound();
    m_rewinding = wasRewinding;
}

}  // namespace engine::tween
