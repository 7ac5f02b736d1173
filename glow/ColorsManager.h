#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Toggle;
class ToggleGroup;
}  // namespace engine::ui

namespace colorwood::glow {

// The painter's color strip: a row of color buttons from the hue steps, then black and white
// (GlowPalette). It sits on the strip's content, which also carries the toggle group.
class ColorsManager : public engine::core::Component {
public:
    // Builds one color button under parent, named after its index, tinted with color; returns
    // its toggle. The scene sets it.
    std::function<engine::ui::Toggle*(engine::core::GameObject* parent, int index,
                                      engine::core::Color color)>
        ColorTemplate;
    int ColorsCount = 10;
    std::vector<engine::core::Color> colors;
    float cs = 90.0f;  // the strip's cell pitch in canvas units
    engine::core::Ref<engine::ui::Toggle> activeToggle;

    // Builds the buttons (once); the first is on.
    void GenerateColors();
    // activeToggle = the first toggle of the group that is on (kept when none is).
    void UpdateToggle();
    // Turns the active toggle on again (leaving zoom mode with the previous color).
    void selectColor();
    // The color of button index, from the palette; white for an index outside it.
    engine::core::Color ColorAt(int index) const;

protected:
    void Start() override;
    void OnEnable() override;
};

// One color button. A tap sets the painter's glow color from the palette and sends it to the
// glow canvas.
class GlowSelectColor : public engine::core::Component {
public:
    int index = 0;
    engine::core::Ref<ColorsManager> manager;

    void OnPointerClick();
};

}  // namespace colorwood::glow
