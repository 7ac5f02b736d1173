/*
 * Decides which back button answers the back key. Enabling a button puts it in a shared list with
 * a rising stamp, and disabling takes it out. On a key press the buttons' Update calls search that
 * list, and the one with the highest stamp uses up the key and presses the button component on its
 * own object.
 */
#include "app_shell/gate/BackButton.h"

#include <algorithm>

#include "app_shell/kit/AnimatedButton.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace colorwood {

namespace {

// The back buttons now active and enabled (main thread only).
std::vector<engine::core::Ref<BackButton>>& Shown() {
    static std::vector<engine::core::Ref<BackButton>> shown;
    return shown;
}

long g_shownCounter = 0;

}  // namespace

void BackButton::OnEnable() {
    // The stamp is taken anew on each enable, so a button that comes back ranks in front: with
    // stamps 1 and 2, the first becomes 3.
    m_shownAt = ++g_shownCounter;
    auto& shown = Shown();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [this](const auto& ref) { return !ref || ref.Get() == this; }),
                shown.end());
    shown.emplace_back(this);
    for (const auto& other : bb) {
        // Only buttons that are on now are recorded, so one that was already off stays off when
        // this one goes.
        if (other && other.Get() != this && other->enabled()) {
            other->SetEnabled(false);
            m_switchedOff.push_back(other);
        }
    }
}

void BackButton::OnDisable() {
    auto& shown = Shown();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [this](const auto& ref) { return !ref || ref.Get() == this; }),
                shown.end());
    // The list is moved to a local first, so m_switchedOff is already empty should enabling
    // another button lead back here.
    std::vector<engine::core::Ref<BackButton>> switchedOff;
    switchedOff.swap(m_switchedOff);
    for (const auto& other : switchedOff) {
        if (other) other->SetEnabled(true);
    }
}

void BackButton::Update() {
    if (!engine::input::Input::GetKeyDown(engine::input::KeyCode::Escape)) return;
    // Only the back button that appeared last among those shown takes the key.
    BackButton* front = nullptr;
    for (const auto& ref : Shown()) {
        BackButton* candidate = ref.Get();
        if (!candidate || !candidate->enabled() || !candidate->gameObject()->activeInHierarchy())
            continue;
        if (!front || candidate->m_shownAt > front->m_shownAt) front = candidate;
    }
    if (front != this) return;
    // Taken, so a button that comes to the front during this frame does not act on it too.
    engine::input::Input::UseKeyDown(engine::input::KeyCode::Escape);
    BackPressed();
}

void BackButton::BackPressed() {
    if (!gameObject()->activeInHierarchy()) return;
    if (waitPanel && waitPanel->activeInHierarchy()) return;
    // An animated button that is not interactable swallows the press; the plain button is not
    // tried in its place.
    if (auto* animated = GetComponent<AnimatedButton>()) {
        if (animated->interactable) animated->Press();
        return;
    }
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Invoke();
}

}  // namespace colorwood
