/*
 * Carries a tap on a color button through to the canvas. OnPointerClick records the button as the
 * current color, then opens the coin panel or goes on to OnClick. OnClick and Set share Pick,
 * which hands the color to DrawManager and moves the ring; OnClick adds the sound and the brush
 * tool. After payment UnlockByCoins stores the unlock, frees the button and picks it.
 */
#include "coloring_book/SelectColor.h"

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/services/Globale.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "coloring_book/CanvasManager.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/SelectionRing.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

using engine::core::Ref;

void SelectColor::OnPointerClick(engine::ui::PointerEventData&) {
    if (!DrawManager::instance) return;
    DrawManager::instance->mode = DrawManager::Mode::Draw;
    // Recorded before the lock test, so a color still for sale also becomes the selected one when
    // tapped.
    Globale::ColorSelected = ID;
    if (CanvasManager::instance) CanvasManager::instance->SelectedColor = Ref<SelectColor>(this);
    if (LockedByCoin) {
        if (!CoinsManager::instance) {
            engine::core::Log::Error("Coloring: no coin wallet, color " + std::to_string(ID) + " stays locked");
            return;
        }
        // The wallet may run the payment after this button is gone: hold it weakly.
        const Ref<SelectColor> self(this);
        CoinsManager::instance->Show(Price, [self] {
            if (self) self->UnlockByCoins();
        });
        return;
    }
    OnClick();
}

void SelectColor::Pick() {
    DrawManager* canvas = DrawManager::instance.Get();
    if (!canvas) return;
    canvas->mode = DrawManager::Mode::Draw;
    auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
    if (isGlitter) {
        canvas->colorsMode = DrawManager::ColorsMode::Glitter;
        canvas->SetGlitter(_color, rect);
    } else {
        canvas->colorsMode = DrawManager::ColorsMode::Colors;
        canvas->SetColor(_color, rect);
    }
    canvas->_color = _color;
    // Set without notifying, since the pick is already under way and the toggle's listeners need
    // not hear of it.
    if (toggle) toggle->SetIsOnWithoutNotify(true);
    SelectionRing::Follow(rect);
}

void SelectColor::OnClick() {
    Pick();
    SoundManager::PlayClip(&SoundManager::onClickSound2);
    if (DrawManager::instance) DrawManager::instance->SetTools(DrawManager::ToolsType::Brush);
}

void SelectColor::Set() { Pick(); }

// Only sets up the button: the canvas, the lock and the price are left alone.
void SelectColor::SetColor(engine::core::Color color, bool glitter, int id) {
    ID = id;
    _color = color;
    isGlitter = glitter;
    if (_image) _image->SetColor(color);
}

void SelectColor::Unlock() {
    engine::core::Log::Info("Unlock : " + std::to_string(ID));
    LockedByCoin = false;
    if (CoinsIcon) CoinsIcon->SetActive(false);
    if (toggle) toggle->SetInteractable(true);
}

void SelectColor::UnlockByCoins() {
    // The registry entry is what makes the purchase last; Unlock changes just this button's own
    // state.
    UnlockRegistry::Append(PrefKeys::UnlockedList, UnlockRegistry::ColorEntry(ID));
    Unlock();
    Set();
}

}  // namespace colorwood
