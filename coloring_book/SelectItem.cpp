/*
 * Runs the lock and tap logic that its subclasses share. SetImage decides whether the item is for
 * sale; OnPointerClick calls the subclass's Remember, then OnClick or the coin panel. Payment ends
 * in UnlockByCoins, which here frees the item without picking it.
 */
#include "coloring_book/SelectItem.h"

#include "app_shell/keys/PrefKeys.h"
#include "coins/CoinsManager.h"
#include "coins/UnlockRegistry.h"
#include "coloring_book/CanvasManager.h"
#include "coloring_book/DrawManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

using engine::core::Ref;

void SelectItem::SetImage(std::shared_ptr<engine::render::Texture2D> picture, int id, bool coinLock, int price) {
    texture = std::move(picture);
    ID = id;
    Price = price;
    if (rawImage) rawImage->SetTexture(texture);
    if (PriceText) PriceText->SetText(std::to_string(price));
    // ID must be set by now, because the subclasses build Entry from it. With no CanvasManager
    // nothing counts as unlocked and coinLock alone decides.
    const bool unlocked = CanvasManager::instance && CanvasManager::instance->CheckIfUnlocked(Entry());
    LockedByCoin = coinLock && !unlocked;
    if (CoinsIcon) CoinsIcon->SetActive(LockedByCoin);
    if (toggle) toggle->SetInteractable(!LockedByCoin);
}

void SelectItem::OnPointerClick(engine::ui::PointerEventData&) {
    if (!DrawManager::instance) return;
    Remember();
    if (LockedByCoin) {
        if (!CoinsManager::instance) {
            engine::core::Log::Error("Coloring: no coin wallet, " + Entry() + " stays locked");
            return;
        }
        // The payment may finish after the button is gone, so the callback holds a Ref it can
        // test, not a bare this.
        const Ref<SelectItem> self(this);
        CoinsManager::instance->Show(Price, [self] {
            if (self) self->UnlockByCoins();
        });
        return;
    }
    OnClick(true);
}

void SelectItem::Free() {
    UnlockRegistry::Append(PrefKeys::UnlockedList, Entry());
    LockedByCoin = false;
    if (CoinsIcon) CoinsIcon->SetActive(false);
    if (toggle) toggle->SetInteractable(true);
}

void SelectItem::UnlockByCoins() { Free(); }

}  // namespace colorwood
