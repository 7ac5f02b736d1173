#include "app_shell/gate/BackButton.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace colorwood {

void BackButton::OnEnable() {
    for (const auto& other : bb) {
        if (other && other.Get() != this) other->SetEnabled(false);
    }
}

void BackButton::Update() {
    if (engine::input::Input::GetKeyDown(engine::input::KeyCode::Escape)) BackPressed();
}

void BackButton::BackPressed() {
    if (!gameObject()->activeInHierarchy()) return;
    if (waitPanel && waitPanel->activeInHierarchy()) return;
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Invoke();
}

}  // namespace colorwood
