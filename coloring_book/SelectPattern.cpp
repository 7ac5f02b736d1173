/*
 * Makes a pattern the canvas's current paint and marks its button. Taps arrive at OnClick through
 * SelectItem, payments through UnlockByCoins.
 */
#include "coloring_book/SelectPattern.h"

#include "app_shell/services/Globale.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/UnlockRegistry.h"
#include "coloring_book/CanvasManager.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/SelectionRing.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

std::string SelectPattern::Entry() const { return UnlockRegistry::PatternEntry(ID); }

void SelectPattern::Remember() {
    Globale::PatternSelected = ID;
    if (CanvasManager::instance) CanvasManager::instance->SelectedPattern = engine::core::Ref<SelectPattern>(this);
}

void SelectPattern::OnClick(bool withSound) {
    DrawManager* canvas = DrawManager::instance.Get();
    if (!canvas) return;
    // A tap has already done this, but another pattern may have been tapped before a payment
    // finished, so the choice is recorded again.
    Remember();
    canvas->mode = DrawManager::Mode::Draw;
    if (withSound) SoundManager::PlayClip(&SoundManager::onClickSound2);
    if (toggle) toggle->SetIsOnWithoutNotify(true);
    auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
    SelectionRing::Follow(rect);
    canvas->SetPatterne(texture, rect);
    canvas->SetTools(DrawManager::ToolsType::Pattern);
}

void SelectPattern::UnlockByCoins() {
    // Freed first, so the toggle is interactable again by the time OnClick switches it on.
    Free();
    OnClick(false);
}

}  // namespace colorwood
