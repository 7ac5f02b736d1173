/*
 * Handles the album tabs of the gallery and the sticker strip of the painter. A tab that turns on
 * records its album in the gallery manager and loads it. The strip pops its buttons in whenever it
 * is enabled, and a tapped sticker lowers its selected siblings, rises and passes its image bytes
 * to the painter's canvas.
 */
#include "glow/SetToggle.h"

#include "app_shell/sound/SoundManager.h"
#include "glow/GlowGameManager.h"
#include "glow/NuroNative.h"
#include "glow/Painter.h"
#include "glow/PopIn.h"
#include "platform/core/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace colorwood::glow {

using engine::core::Ref;

void SetToggle::Start() {
    auto* toggle = gameObject()->GetComponent<engine::ui::Toggle>();
    if (AlbumName) AlbumName->SetColor(toggle && toggle->isOn() ? EnableColor : DisableColor);
}

void SetToggle::OnValueChanged(bool on) {
    if (AlbumName) AlbumName->SetColor(on ? EnableColor : DisableColor);
    // A tab turning off only changes its color; the tab turning on does the loading.
    if (!on || !GlowGameManager::instance) return;
    SoundManager::Play(Sound::Click);
    GlowGameManager::instance->AlbumIdSelected = AlbumID;
    GlowGameManager::instance->LoadAlbum(AlbumID);
}

namespace {

// Moves a button to height y in 0.2 s and keeps its x. The button must not be null.
void Slide(engine::core::GameObject* button, float y, bool outBack) {
    auto* rect = button->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const Ref<engine::ui::RectTransform> guard(rect);
    engine::tween::TweenManager::Main().KillByTarget(rect);
    auto tween = engine::tween::TweenManager::Main().To(
        [guard] { return guard ? guard->anchoredPosition().y : 0.0f; },
        [guard](float v) {
            if (guard) guard->SetAnchoredPosition({guard->anchoredPosition().x, v});
        },
        y, 0.2f);
    tween.SetTarget(rect).SetGuard([guard] { return static_cast<bool>(guard); });
    if (outBack) tween.SetEase(engine::tween::Ease::OutBack);
}

}  // namespace

void StickersManager::OnEnable() {
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        // On the first show the delay grows with the index: the fourth button (i = 3) starts at
        // 0.15 s and is full size at 0.45 s. Later shows draw each delay from 0 to 0.08 s.
        const float delay = m_shown ? engine::core::Random::Range(0.0f, 0.08f) : 0.05f * i;
        PopIn(gameObject()->GetChild(i), delay);
    }
    m_shown = true;
}

void GlowSelectSticker::OnClick() {
    if (Selected) return;
    SoundManager::Play(Sound::Click);
    // Every other sticker goes back down; this one rises.
    if (engine::core::GameObject* strip = gameObject()->transform()->parent()
                                              ? gameObject()->transform()->parent()->gameObject()
                                              : nullptr) {
        for (int i = 0; i < strip->childCount(); ++i) {
            auto* other = strip->GetChild(i)->GetComponent<GlowSelectSticker>();
            if (other && other != this && other->Selected) {
                other->Selected = false;
                Slide(other->gameObject(), other->restY, false);
            }
        }
    }
    Selected = true;
    // restY is only read here, so it must hold the button's resting y before the first tap; a
    // restY of 20 gives a raised height of 30.
    Slide(gameObject(), restY + 10.0f, true);
    if (Painter* painter = Painter::instance.Get()) {
        if (painter->nuro) painter->nuro->SetSticker(bytes);
    }
}

}  // namespace colorwood::glow
