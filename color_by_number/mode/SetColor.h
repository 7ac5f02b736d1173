#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine::ui {
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

namespace colorwood::bynumber {

class ColoringManager;

// One color button of the board's palette: a round swatch of the number's color with the
// number on it, a check mark once every shape of the number is colored, and a toggle in the
// palette's group so one number is selected at a time.
class SetColor : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    engine::core::Ref<engine::ui::Image> image;
    engine::core::Ref<engine::ui::Text> DisplayNumber;
    engine::core::Ref<engine::core::GameObject> Check;
    engine::core::Ref<engine::ui::Toggle> toggle;
    engine::core::Ref<ColoringManager> manager;

    std::int32_t ColorIndex = 0;
    int Count = 0;
    int ColoredCount = 0;

    // The swatch's color.
    engine::core::Color color() const;
    bool isComplete() const { return ColoredCount >= Count; }

    // Tints the swatch, shows index + 1 (computed without overflow) and hides the check mark.
    void Set(engine::core::Color color, std::int32_t index);
    // Selected: grows to 1.2; not selected: back to 1, or the check mark when complete.
    void SelectedAnimation(bool on);
    // The number is done: not selectable, check mark shown.
    void HideButton();
    // Number shown, check mark hidden.
    void Refresh();

    // Selects this number on the board unless it is complete.
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    void ScaleTo(float scale, float delay, bool outBack);
};

}  // namespace colorwood::bynumber
