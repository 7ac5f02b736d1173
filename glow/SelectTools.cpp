/*
 * Runs the painter's tool buttons: a tap sets up the panels for the button's tool, hands its mode
 * to the painter and raises the button. The resting height is read once in Awake, and every later
 * slide is aimed from it.
 */
#include "glow/SelectTools.h"

#include "app_shell/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"

namespace colorwood::glow {

using engine::core::Ref;
using engine::tween::TweenManager;

void SelectTools::Awake() {
    if (auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>()) {
        OY = rect->anchoredPosition().y;
    }
}

void SelectTools::OnPointerClick() {
    SoundManager::Play(Sound::Click);
    Sel();
}

void SelectTools::MoveTo(float y, bool bounce) {
    auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const Ref<engine::ui::RectTransform> guard(rect);
    // A slide still running on this button is dropped first, so that two tweens never pull its y
    // to different targets.
    TweenManager::Main().KillByTarget(rect);
    auto tween = TweenManager::Main().To(
        [guard] { return guard ? guard->anchoredPosition().y : 0.0f; },
        [guard](float v) {
            if (guard) guard->SetAnchoredPosition({guard->anchoredPosition().x, v});
        },
        y, 0.2f);
    tween.SetTarget(rect).SetGuard([guard] { return static_cast<bool>(guard); });
    if (bounce) tween.SetEase(engine::tween::Ease::OutBounce);
}

void SelectTools::Deselect() {
    Selected = false;
    MoveTo(OY, false);
}

void SelectTools::Sel() {
    Painter* painter = Painter::instance.Get();
    if (painter) {
        // This part runs even when the tool is already selected, so tapping it again leaves the
        // zoom mode, takes the color back and restores the tool's strip.
        painter->SelectTheColor();
        painter->isZomming = false;
        switch (mode) {
            case Painter::Mode::Eraser:
                painter->ActiveSizeLinePanel(true);
                painter->HideAllContent();
                break;
            case Painter::Mode::Sticker:
                painter->ActiveSizeLinePanel(true);
                painter->GenerateStickers();
                break;
            case Painter::Mode::Bucket:
                painter->ActiveSizeLinePanel(true);
                painter->GenerateColors();
                break;
            case Painter::Mode::GlowDraw:
            case Painter::Mode::Brush:
                painter->ActiveSizeLinePanel(false);
                painter->GenerateColors();
                break;
        }
    }
    if (Selected) return;
    if (painter) {
        // InitTools comes before this button's own state is set, so the button ends up selected
        // whatever that call does to the tools.
        painter->InitTools();
        painter->mode = mode;
    }
    Selected = true;
    // The target is counted from OY, not from the current y: with OY 40 it is 53, even if the tap
    // interrupts a slide at 47.
    MoveTo(OY + 13.0f, true);
}

}  // namespace colorwood::glow
