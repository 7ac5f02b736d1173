/*
 * Update rebuilds three lists from the frame's touches: the fingers with their starting point and
 * greatest travel, then the touches split into active and resting. Travel is worked out for all
 * fingers before the split, because whether one rests depends on the others. The queries read what
 * the last Update left.
 */
#include "app_shell/camera/RestingTouches.h"

#include <algorithm>

namespace colorwood {

using engine::input::Touch;
using engine::input::TouchPhase;

float RestingTouches::RestingTravel(int screenWidth, int screenHeight) {
    // The floor of 1 keeps the travel above zero for a screen without size. A 1080x1920 screen
    // gives 48.6 pixels.
    const int side = std::max(1, std::min(screenWidth, screenHeight));
    return 0.045f * static_cast<float>(side);
}

std::vector<Touch> RestingTouches::FrameTouches() {
    std::vector<Touch> touches;
    for (int i = 0; i < engine::input::Input::touchCount(); ++i) touches.push_back(engine::input::Input::GetTouch(i));
    return touches;
}

void RestingTouches::Clear() {
    m_fingers.clear();
    m_active.clear();
    m_resting.clear();
}

void RestingTouches::Update(const std::vector<Touch>& touches) {
    // Forget fingers that are no longer down; a finger seen for the first time starts here.
    std::vector<Finger> kept;
    for (const Touch& t : touches) {
        auto known = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.id == t.fingerId; });
        // A touch that has just begun starts afresh even under a known id, or it would inherit the
        // travel of an earlier finger.
        Finger f = known != m_fingers.end() && t.phase != TouchPhase::Began ? *known : Finger{t.fingerId, t.position, 0.0f};
        f.travel = std::max(f.travel, engine::core::Vector2::Distance(f.down, t.position));
        kept.push_back(f);
    }
    m_fingers = std::move(kept);

    m_resting.clear();
    m_active.clear();
    bool anyMoving = false;
    for (const Finger& f : m_fingers) anyMoving = anyMoving || f.travel >= m_travel;
    for (std::size_t i = 0; i < touches.size(); ++i) {
        // kept received one entry per touch in the same order, so index i names the same finger in
        // both lists. With a threshold of 24, travels of 5 and 30 make the first rest; 5 and 10
        // leave both active.
        const bool resting = anyMoving && m_fingers[i].travel < m_travel;
        if (resting) {
            m_resting.push_back(touches[i].fingerId);
        } else {
            m_active.push_back(touches[i]);
        }
    }
}

bool RestingTouches::IsResting(int fingerId) const {
    return std::find(m_resting.begin(), m_resting.end(), fingerId) != m_resting.end();
}

float RestingTouches::TravelOf(int fingerId) const {
    for (const Finger& f : m_fingers)
        if (f.id == fingerId) return f.travel;
    return 0.0f;
}

}  // namespace colorwood
