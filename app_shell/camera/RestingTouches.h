#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace colorwood {

// The resting-hand rule over the frame's touches: a finger that has moved less than a few
// millimetres since it went down, while another finger has moved farther, is a palm or a thumb
// resting on the screen. It neither pinches nor drags nor paints. A finger alone is never
// resting, so a tap and a short drag keep working.
//
// Call Update once a frame with Input's touches; the answers hold for that frame.
class RestingTouches {
public:
    // travel: how far (screen pixels) a finger may move and still rest. RestingTravel gives the
    // usual value for a screen.
    explicit RestingTouches(float travel = 24.0f) : m_travel(travel) {}

    // About three millimetres on a phone: 4.5 % of the screen's shorter side.
    static float RestingTravel(int screenWidth, int screenHeight);

    void SetTravel(float travel) { m_travel = travel; }
    void Update(const std::vector<engine::input::Touch>& touches);
    // The touches of the current frame that are not resting, in Input's order.
    const std::vector<engine::input::Touch>& active() const { return m_active; }
    bool IsResting(int fingerId) const;
    // Whether the finger has moved as far as the travel since it went down.
    bool HasMoved(int fingerId) const { return TravelOf(fingerId) >= m_travel; }
    // The greatest distance the finger has been from where it went down (0 when unknown).
    float TravelOf(int fingerId) const;
    void Clear();

    // Input's touches of this frame.
    static std::vector<engine::input::Touch> FrameTouches();

private:
    struct Finger {
        int id;
        engine::core::Vector2 down;
        float travel;
    };

    float m_travel;
    std::vector<Finger> m_fingers;
    std::vector<engine::input::Touch> m_active;
    std::vector<int> m_resting;
};

}  // namespace colorwood
