/*
 * Sounds each tap on a category tab and has the home screen load that tab's category unless it is
 * the selected one; the toggle is looked up per call.
 */
#include "home/SetCategory.h"

#include "home/GameManager.h"
#include "app_shell/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

namespace colorwood {

engine::ui::Toggle* SetCategory::Toggle() const {
    return gameObject()->GetComponent<engine::ui::Toggle>();
}

void SetCategory::OnPointerClick(engine::ui::PointerEventData&) {
    SoundManager::PlayClip(&SoundManager::Close);
    GameManager* home = GameManager::instance.Get();
    if (home && home->SelectedCategoryID != CategoryID) home->LoadCategory(CategoryID, true);
}

}  // namespace colorwood
