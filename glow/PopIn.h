#pragma once

namespace engine::core {
class GameObject;
}

namespace colorwood::glow {

// Sets a strip button to scale 0 and grows it to 1 in 0.3 s (out-back) after delay seconds:
// how the color and sticker buttons come in.
void PopIn(engine::core::GameObject* button, float delay);

}  // namespace colorwood::glow
