/*
 * Checks the engine's clocks: frame count, scaled and unscaled time, real time and the smoothed
 * step. Most tests drive an engine frame by frame and read the static Time facade, one advances a
 * Clock directly, and the last reads the facade with no engine alive. Frames from the fixture last
 * 1/60 s, while calls to engine.Frame choose their own length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using coretest::EngineFixture;
using engine::core::Clock;
using engine::core::Time;

TEST(Time, FixedStepAdvancesEveryClockExactly) {
    EngineFixture f;
    EXPECT_EQ(Time::frameCount(), 0);
    f.Frames(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 1.0f / 60.0f);
    // Sixty steps of 1/60 s add up to one second. The double reading is held to 1e-9, the float
    // one below to 1e-6.
    EXPECT_NEAR(Time::timeAsDouble(), 1.0, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-6f);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 1.0, 1e-9);
}

TEST(Time, TimeScaleAppliesToScaledTimeOnly) {
    EngineFixture f;
    Time::SetTimeScale(0.5f);
    f.Frames(60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-6f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-6f);
    Time::SetTimeScale(0.0f);
    f.Frames(10);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-6f);
    // Real time counts the 60 half-speed frames and the 10 stopped ones alike, 70 in all, while
    // scaled time stays at 0.5.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 70.0f / 60.0f, 1e-5f);
}

TEST(Time, BadValuesAreRefusedOrCountAsZero) {
    EngineFixture f;
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Time::SetTimeScale(NAN);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(f.log.Count("Time scale"), 2u);
    // Each bad length still counts as a frame but adds no time, so the count reaches 3 while both
    // clocks stay at zero.
    f.engine.Frame(-0.5);
    f.engine.Frame(INFINITY);
    f.engine.Frame(NAN);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0f);
}

TEST(Time, AStallIsCappedForScaledTimeButNotForRealTime) {
    EngineFixture f;
    Time::SetMaximumDeltaTime(0.1f);
    // A frame of 2 s against a cap of 0.1 s: the scaled step is cut to 0.1, the unscaled step and
    // real time keep the full 2.
    f.engine.Frame(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 2.0f);
}

TEST(Time, SmoothedDeltaFollowsChangesGradually) {
    Clock clock;
    clock.Advance(0.1);
    // The first step is taken over as it is, with no blending from zero.
    EXPECT_DOUBLE_EQ(clock.smoothDeltaTime, 0.1);
    clock.Advance(0.2);
    EXPECT_GT(clock.smoothDeltaTime, 0.1);
    EXPECT_LT(clock.smoothDeltaTime, 0.2);
    // Repeating the same step brings the smoothed value to it within 1e-9, so no lasting offset
    // remains.
    for (int i = 0; i < 200; ++i) clock.Advance(0.2);
    EXPECT_NEAR(clock.smoothDeltaTime, 0.2, 1e-9);
}

TEST(Time, WithoutAnEngineTheFacadeReadsZero) {
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 0);
    // The scale reads 1, not 0, when there is no engine.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}
