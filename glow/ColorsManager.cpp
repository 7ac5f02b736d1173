/*
 * Builds a strip of color buttons from the glow palette and turns a tap on one into the painter's
 * current color. The strip keeps the palette in an array whose positions match the button indices,
 * so a tapped button looks its color up by index instead of storing it. A tap then hands the color
 * to the painter and its glow canvas, and has the strip note which toggle is on, so that this
 * choice can be switched on again later.
 */
#include "glow/ColorsManager.h"

#include <cmath>

#include "app_shell/sound/SoundManager.h"
#include "glow/GlowPalette.h"
#include "glow/NuroNative.h"
#include "glow/Painter.h"
#include "glow/PopIn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace colorwood::glow {

using engine::core::Ref;

void ColorsManager::Start() {
    // Clamping comes before the cast, as a negative count would turn into a huge size.
    colors.assign(static_cast<std::size_t>(std::max(0, ColorsCount)), {1, 1, 1, 1});
    GenerateColors();
}

void ColorsManager::GenerateColors() {
    // Existing children mean the strip is already built, so a repeated call adds no second set of
    // buttons.
    if (!ColorTemplate || gameObject()->childCount() > 0) return;
    colors = GlowPalette::Colors(ColorsCount);
    if (auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>()) {
        // The width follows the number of colors: at a pitch of 90, 12 colors take 1080 units. The
        // height stays.
        rect->SetSizeDelta({cs * static_cast<float>(colors.size()), rect->sizeDelta().y});
    }
    auto* group = gameObject()->GetComponent<engine::ui::ToggleGroup>();
    for (int a = 0; a < static_cast<int>(colors.size()); ++a) {
        engine::ui::Toggle* toggle = ColorTemplate(gameObject(), a, colors[static_cast<std::size_t>(a)]);
        if (!toggle) continue;
        if (group) toggle->SetGroup(group);
        if (a == 0) {
            activeToggle = Ref<engine::ui::Toggle>(toggle);
            toggle->SetIsOnWithoutNotify(true);
        }
    }
}

engine::core::Color ColorsManager::ColorAt(int index) const {
    if (index < 0 || index >= static_cast<int>(colors.size())) return {1, 1, 1, 1};
    return colors[static_cast<std::size_t>(index)];
}

void ColorsManager::UpdateToggle() {
    auto* group = gameObject()->GetComponent<engine::ui::ToggleGroup>();
    if (!group) return;
    // With no toggle on, the earlier choice is kept for selectColor.
    if (engine::ui::Toggle* on = group->GetFirstActiveToggle()) {
        activeToggle = Ref<engine::ui::Toggle>(on);
    }
}

void ColorsManager::selectColor() {
    if (activeToggle) activeToggle->SetIsOn(true);
}

void ColorsManager::OnEnable() {
    // The buttons pop in again each time the strip comes back.
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        PopIn(gameObject()->GetChild(i), engine::core::Random::Range(0.0f, 0.08f));
    }
}

void GlowSelectColor::OnPointerClick() {
    Painter* painter = Painter::instance.Get();
    // Zoom mode ends even when the button has no manager and the color stays unchanged.
    if (painter) painter->isZomming = false;
    SoundManager::Play(Sound::Click);
    if (!manager) return;
    const engine::core::Color color = manager->ColorAt(index);
    const engine::core::Color32 paint = engine::core::Color32::FromColor(color);
    if (painter) {
        painter->PaintColor = paint;
        // Channels go over on the 0..255 scale, with alpha fixed at full whatever the palette
        // holds.
        if (painter->nuro) painter->nuro->SetGlowColor(paint.r, paint.g, paint.b, 255.0f);
    }
    manager->UpdateToggle();
    if (painter) {
        const bool sized =
            painter->mode == Painter::Mode::GlowDraw || painter->mode == Painter::Mode::Brush;
        painter->ActiveSizeLinePanel(!sized);
    }
}

}  // namespace colorwood::glow
