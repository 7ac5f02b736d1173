#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace colorwood {

// The animated more-games button: a ray disc (Sol) turning behind the icon of one of the
// catalog's other apps (ImageManager::moreGame), which changes to another random one every
// TimeBetween seconds with a little press ("Pressed"). With an empty list the icon stays.
class AnimatedMoreGame : public engine::core::Component {
public:
    engine::core::Ref<engine::ui::Image> icon;
    engine::core::Ref<engine::ui::Image> Sol;
    // Degrees added per second of frame time, before the modulo 180 below.
    float Speed = 0.01f;
    // Seconds between two icons.
    float TimeBetween = 3.0f;
    float CurrentTime = 0.0f;
    // The disc's turn in degrees, kept in [0, 180).
    float Rotation = 0.0f;

    // The press that marks a change of icon: down to kPressScale and back, kPressSeconds each.
    static constexpr float kPressScale = 0.85f;
    static constexpr float kPressSeconds = 0.08f;

    // Shows the icon of a random catalog entry (nothing with an empty list).
    void ShowRandomIcon();

protected:
    void Start() override;
    void Update() override;

private:
    void Pressed();
};

}  // namespace colorwood
