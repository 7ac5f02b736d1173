/*
 * Makes a sticker the canvas's current stamp and lifts its button. OnClick levels the list, raises
 * this button and only then calls the ring, which copies the position it finds. Selected marks the
 * raised button.
 */
#include "coloring_book/SelectSticker.h"

#include "app_shell/services/Globale.h"
#include "app_shell/sound/SoundManager.h"
#include "coins/UnlockRegistry.h"
#include "coloring_book/CanvasManager.h"
#include "coloring_book/DrawManager.h"
#include "coloring_book/SelectionRing.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

std::string SelectSticker::Entry() const { return UnlockRegistry::StickerEntry(ID); }

void SelectSticker::Remember() {
    Globale::StickerSelected = ID;
    if (CanvasManager::instance) CanvasManager::instance->SelectedSticker = engine::core::Ref<SelectSticker>(this);
}

void SelectSticker::OnClick(bool withSound) {
    DrawManager* canvas = DrawManager::instance.Get();
    if (!canvas) return;
    Remember();
    canvas->mode = DrawManager::Mode::Draw;
    // Needed for the baseline below: a button already raised would pass its raised height to the
    // whole list and climb another kRaise with every tap.
    if (Selected) return;
    if (withSound) SoundManager::PlayClip(&SoundManager::onClickSound2);
    auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
    // Every sticker of the list back down to this one's line, then this one raised.
    if (engine::core::GameObject* parent = gameObject()->parent()) {
        // This button is not raised yet, so its own y is the line for all. At y = -40 the others
        // return to -40 and this one ends at -25.
        const float baseline = rect ? rect->anchoredPosition().y : 0.0f;
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::core::GameObject* child = parent->GetChild(i);
            if (auto* other = child->GetComponent<SelectSticker>()) {
                other->Selected = false;
                if (auto* r = child->GetComponent<engine::ui::RectTransform>())
                    r->SetAnchoredPosition({r->anchoredPosition().x, baseline});
            }
        }
    }
    if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, rect->anchoredPosition().y + kRaise});
    SelectionRing::Follow(rect);
    canvas->SetSticker(texture, rect);
    Selected = true;
    canvas->SetTools(DrawManager::ToolsType::Sticker);
}

}  // namespace colorwood
