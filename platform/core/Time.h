#pragma once

#include <cstdint>

namespace engine::core {

// The engine's clocks, advanced once per frame by Engine::Frame. All values in seconds.
class Clock {
public:
    // Starts a frame that took realDeltaSeconds of real (or virtual) time. Negative or
    // non-finite values count as 0.
    void Advance(double realDeltaSeconds);

    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double smoothDeltaTime = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    float timeScale = 1.0f;
    // The longest frame that scaled time takes in: a stall does not jump the game ahead.
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
};

// Sums of the fixed step land within rounding of a due time: routines and delayed calls
// count a moment this close to it (in seconds) as there.
inline constexpr double kDueTimeEpsilon = 1e-6;

// Frame time, read by components: a static facade over the current Engine's clock (zeros
// when there is no engine).
// deltaTime = min(real frame time, maximumDeltaTime) x timeScale; time sums deltaTime.
// The unscaled values and realtimeSinceStartup follow the real (on the headless backend the
// virtual) clock. frameCount is 1 during the first frame.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    // deltaTime smoothed over recent frames; equal to it on a fixed step.
    static float smoothDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    // 0 freezes scaled time (routines on WaitForSeconds, delayed calls, tweens on scaled
    // time); 1 is normal. Negative values are refused with an error line.
    static void SetTimeScale(float scale);
    static int frameCount();
    static float maximumDeltaTime();
    // Seconds, > 0.
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine::core
