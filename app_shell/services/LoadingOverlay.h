#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace colorwood {

// The friendly animation of the loading panel: the spinner turns, and three colored stars hop
// one after the other under the "Loading..." line. It runs on real time, so it keeps moving
// while a game is paused.
class LoadingOverlay : public engine::core::Component {
public:
    // Builds the overlay's object "DisablePanel": its own canvas drawn above every scene's,
    // holding "LoadingPanel" (full screen, taking every touch) with the spinner "Loading", the
    // text and the stars. Returns the root, active.
    static engine::core::GameObject* Build();

    // Degrees per second the spinner turns.
    static constexpr float kSpinSpeed = 180.0f;

protected:
    void Update() override;

private:
    static constexpr int kStars = 3;

    float m_time = 0.0f;
    // Kept by Build, so a frame need not look the pieces up by name.
    engine::core::Ref<engine::core::GameObject> m_spinner;
    engine::core::Ref<engine::ui::RectTransform> m_stars[kStars];
};

}  // namespace colorwood
