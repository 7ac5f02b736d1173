/*
 * Tells ManagerGame2 which shadow is under the pointer and swaps the shadow's material between
 * silhouette and plain picture.
 */
#include "minigames/shadow/DropGame2.h"

#include "minigames/shadow/ManagerGame2.h"
#include "minigames/shadow/ShadowMotion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"

namespace colorwood {

using engine::core::Ref;

void DropGame2::Start() {
    // Kept because ValideAll takes the material off and ResetAll has to put it back.
    if (Target) mat = Target->material();
}

void DropGame2::OnPointerEnter(engine::ui::PointerEventData&) {
    if (ManagerGame2::instance) ManagerGame2::instance->SelectedDrop = Ref<DropGame2>(this);
}

void DropGame2::OnPointerExit(engine::ui::PointerEventData&) {
    // Another shadow may already have been entered; its selection must survive this exit.
    if (ManagerGame2::instance && ManagerGame2::instance->SelectedDrop.Get() == this)
        ManagerGame2::instance->SelectedDrop = nullptr;
}

void DropGame2::ValideAll() {
    if (!Target) return;
    Target->SetMaterial(nullptr);
    // With StarScale at 0.9 the pulse gets 0.8.
    const float low = (ManagerGame2::instance ? ManagerGame2::instance->StarScale : 0.9f) - 0.1f;
    engine::tween::TweenManager::Main().KillByTarget(Target->transform());
    shadow_motion::PulseAndWobble(Target->transform(), low, 10.0f);
}

void DropGame2::ResetAll() {
    if (Target) Target->SetMaterial(mat);
}

}  // namespace colorwood
