/*
 * Checks how RestingTouches sorts the fingers on the screen into active and resting ones. It is
 * given the whole list of touches every frame and remembers per finger id how far that finger has
 * been from its starting point; a finger that stays within the travel rests once another has moved
 * beyond it. The tests use a travel of 20 and small hand-made paths.
 */
#include "app_shell/camera/RestingTouches.h"

#include <gtest/gtest.h>

namespace colorwood {
namespace {

using engine::input::Touch;
using engine::input::TouchPhase;

Touch Finger(int id, float x, float y, TouchPhase phase = TouchPhase::Moved) { return {id, {x, y}, {}, phase}; }

// Keeps the order of active(), so the comparisons below check the order of the fingers as well as
// which ones take part.
std::vector<int> ActiveIds(const RestingTouches& rest) {
    std::vector<int> ids;
    for (const Touch& t : rest.active()) ids.push_back(t.fingerId);
    return ids;
}

TEST(RestingTouches, AFingerAloneNeverRestsSoATapStillCounts) {
    RestingTouches rest(20.0f);
    rest.Update({Finger(0, 100, 100, TouchPhase::Began)});
    rest.Update({Finger(0, 102, 101, TouchPhase::Stationary)});
    EXPECT_EQ(ActiveIds(rest), (std::vector<int>{0}));
    EXPECT_FALSE(rest.IsResting(0));
}

TEST(RestingTouches, AStillFingerRestsOnceAnotherMovesFartherThanTheTravel) {
    RestingTouches rest(20.0f);
    rest.Update({Finger(1, 50, 50, TouchPhase::Began)});
    rest.Update({Finger(1, 50, 50, TouchPhase::Stationary), Finger(0, 200, 200, TouchPhase::Began)});
    EXPECT_EQ(ActiveIds(rest), (std::vector<int>{1, 0})) << "nobody has moved yet";
    // Finger 1 is about 5.4 from its start, within the travel of 20, while finger 0 has gone 30;
    // that pair of facts is what puts finger 1 to rest.
    rest.Update({Finger(1, 55, 48, TouchPhase::Moved), Finger(0, 200, 230)});
    EXPECT_TRUE(rest.IsResting(1));
    EXPECT_TRUE(rest.HasMoved(0));
    EXPECT_FALSE(rest.HasMoved(1));
    EXPECT_EQ(ActiveIds(rest), (std::vector<int>{0}));
    // Once it has moved as far as the travel it takes part again, for as long as it is down.
    rest.Update({Finger(1, 75, 50), Finger(0, 200, 240)});
    EXPECT_EQ(ActiveIds(rest), (std::vector<int>{1, 0}));
    // Finger 1 is back within 2 of its start, but it was 25 away a frame earlier and that distance
    // counts.
    rest.Update({Finger(1, 52, 50), Finger(0, 200, 250)});
    EXPECT_EQ(ActiveIds(rest), (std::vector<int>{1, 0})) << "travel is the farthest it has been";
}

TEST(RestingTouches, AFingerPutDownAgainStartsAfresh) {
    RestingTouches rest(20.0f);
    rest.Update({Finger(1, 0, 0, TouchPhase::Began), Finger(0, 300, 300, TouchPhase::Began)});
    rest.Update({Finger(1, 100, 0), Finger(0, 300, 300, TouchPhase::Stationary)});
    EXPECT_TRUE(rest.IsResting(0));
    // Began with an id already in use restarts that finger at (100, 0) with no travel. Finger 0
    // moves 30 in the same frame, so the two swap roles.
    rest.Update({Finger(1, 100, 0, TouchPhase::Began), Finger(0, 300, 330)});
    EXPECT_TRUE(rest.IsResting(1)) << "its earlier travel is forgotten";
    EXPECT_FLOAT_EQ(rest.TravelOf(1), 0.0f);
    rest.Update({});
    EXPECT_TRUE(rest.active().empty());
    EXPECT_FALSE(rest.IsResting(1));
}

TEST(RestingTouches, TheTravelIsAFewMillimetresOfTheScreen) {
    // Both expected values are 0.045 of the screen's width, so halving the screen halves the
    // travel. A screen of size zero must still give a positive one.
    EXPECT_FLOAT_EQ(RestingTouches::RestingTravel(1080, 1920), 48.6f);
    EXPECT_FLOAT_EQ(RestingTouches::RestingTravel(540, 960), 24.3f);
    EXPECT_GT(RestingTouches::RestingTravel(0, 0), 0.0f);
}

}  // namespace
}  // namespace colorwood
