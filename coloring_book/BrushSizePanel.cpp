/*
 * Builds the row of brush-size toggles, one for each entry of DrawManager::BrushSizes, and
 * connects them to the canvas. The toggles share one group and each passes its position in the
 * list, not the size itself, to SetBrushSize.
 */
#include "coloring_book/BrushSizePanel.h"

#include <string>

#include "app_shell/kit/SceneKit.h"
#include "coloring_book/DrawManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace colorwood {

using engine::core::Color;
using engine::core::Ref;
using engine::ui::RectTransform;
using namespace scenekit;

RectTransform* BrushSizePanel::Make(engine::core::GameObject* parent, engine::core::Vector2 position,
                                    DrawManager* canvas) {
    const auto& sizes = DrawManager::BrushSizes;
    // One gap fewer than toggles: three sizes give 3 * 130 + 2 * 14 = 418.
    const float width = static_cast<float>(sizes.size()) * kToggleSize + static_cast<float>(sizes.size() - 1) * kGap;
    RectTransform* panel = Place("BrushSizePanel", parent, {0.5f, 0}, position, {width, kToggleSize});
    auto* group = panel->gameObject()->AddComponent<engine::ui::ToggleGroup>();
    const Ref<DrawManager> draw(canvas);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Centres are measured from the panel's middle: with three toggles the first is at -209 +
        // 65 = -144, then 0 and 144.
        const float x = -width * 0.5f + kToggleSize * 0.5f + static_cast<float>(i) * (kToggleSize + kGap);
        RectTransform* rect =
            Place("BrushSize" + std::to_string(sizes[i]), panel->gameObject(), {0.5f, 0.5f}, {x, 0}, {kToggleSize, kToggleSize});
        engine::ui::Image* face = Picture(rect, "ButtonBlue", Color::White(), true);
        const auto dot = static_cast<float>(sizes[i]);
        Picture(Place("Dot", rect->gameObject(), {0.5f, 0.5f}, {0, 0}, {dot, dot}), "BrushDot");
        engine::ui::Image* check =
            Picture(Place("Checkmark", rect->gameObject(), {1, 1}, {-20, -20}, {54, 54}), "IconCheck");
        auto* toggle = rect->gameObject()->AddComponent<engine::ui::Toggle>();
        toggle->SetTargetGraphic(face);
        toggle->SetGraphic(check);
        toggle->toggleTransition = engine::ui::Toggle::ToggleTransition::None;
        // Set before the listener is added and without notifying, so building the panel does not
        // call SetBrushSize. Without a canvas no toggle starts checked.
        toggle->SetIsOnWithoutNotify(canvas && canvas->_OldBrushSize == sizes[i]);
        toggle->SetGroup(group);
        const int index = static_cast<int>(i);
        toggle->onValueChanged.AddListener([draw, index](bool on) {
            // Picking a size also switches the former toggle off; only the one going on may set
            // the size.
            if (on && draw) draw->SetBrushSize(index);
        });
    }
    return panel;
}

}  // namespace colorwood
