/*
 * Advances the frame clock and exposes it through static getters. Clock::Advance derives every
 * value of a frame from one real duration, and the Time functions read the current Engine's clock,
 * falling back to fixed defaults without one. The sums are kept as doubles and narrowed to float
 * only on the way out. The two setters refuse bad values with an error and keep the old ones.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine::core {
namespace {

// How much of each new frame the smoothed delta takes in.
constexpr double kSmoothing = 0.2;

const Clock* CurrentClock() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? &engine->clock() : nullptr;
}

}  // namespace

void Clock::Advance(double realDeltaSeconds) {
    // A NaN or infinity that got through would stay in the running sums for good.
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0) realDeltaSeconds = 0.0;
    ++frameCount;
    unscaledDeltaTime = realDeltaSeconds;
    // The cap applies before the scale: a 1 s stall with a cap of 1/3 and a scale of 0.5 gives a
    // deltaTime of about 0.167, while unscaledDeltaTime stays 1.
    deltaTime = std::min(realDeltaSeconds, static_cast<double>(maximumDeltaTime)) * timeScale;
    // The first frame seeds the average, so it does not climb from 0. Later frames move it a fifth
    // of the way: from 0.020 with a new delta of 0.030 it becomes 0.022.
    smoothDeltaTime =
        frameCount == 1 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * kSmoothing;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    realtimeSinceStartup += realDeltaSeconds;
}

float Time::deltaTime() {
    const Clock* clock = CurrentClock();
    return clock ? static_cast<float>(clock->deltaTime) : 0.0f;
}

float Time::unscaledDeltaTime() {
    const Clock* clock = CurrentClock();
    return clock ? static_cast<float>(clock->unscaledDeltaTime) : 0.0f;
}

float Time::smoothDeltaTime() {
    const Clock* clock = CurrentClock();
    return clock ? static_cast<float>(clock->smoothDeltaTime) : 0.0f;
}

// A float loses fine steps as the total grows; timeAsDouble keeps them.
float Time::time() { return static_cast<float>(timeAsDouble()); }

double Time::timeAsDouble() {
    const Clock* clock = CurrentClock();
    return clock ? clock->time : 0.0;
}

float Time::unscaledTime() {
    const Clock* clock = CurrentClock();
    return clock ? static_cast<float>(clock->unscaledTime) : 0.0f;
}

float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }

double Time::realtimeSinceStartupAsDouble() {
    const Clock* clock = CurrentClock();
    return clock ? clock->realtimeSinceStartup : 0.0;
}

float Time::timeScale() {
    const Clock* clock = CurrentClock();
    return clock ? clock->timeScale : 1.0f;
}

void Time::SetTimeScale(float scale) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Error("Time scale must be a finite value of 0 or more, got " + std::to_string(scale));
        return;
    }
    engine->clock().timeScale = scale;
}

int Time::frameCount() {
    const Clock* clock = CurrentClock();
    return clock ? static_cast<int>(clock->frameCount) : 0;
}

float Time::maximumDeltaTime() {
    const Clock* clock = CurrentClock();
    return clock ? clock->maximumDeltaTime : 1.0f / 3.0f;
}

void Time::SetMaximumDeltaTime(float seconds) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return;
    // Zero is refused here, unlike for the time scale: a cap of 0 would make every deltaTime 0.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Error("Maximum delta time must be positive, got " + std::to_string(seconds));
        return;
    }
    engine->clock().maximumDeltaTime = seconds;
}

}  // namespace engine::core
