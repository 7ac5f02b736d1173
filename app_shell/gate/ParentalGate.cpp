/*
 * Runs one birth-year question from showing the gate object to hiding it. OnEnable empties the
 * fields and grows the dialog, the digit buttons fill the fields, and the last digit starts
 * DoAction, which judges the year, plays the answer and hides the object. Hiding runs OnDisable,
 * which clears action, so code that wants to run the action must move it out before calling Hide.
 * With DisbaleParentGate set, showing the object runs the action at once, so action must be set
 * before that.
 */
#include "app_shell/gate/ParentalGate.h"

#include <charconv>
#include <ctime>
#include <utility>

#include "app_shell/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace colorwood {

namespace {

using engine::core::Vector3;

// Shakes the scale of one field's object; it comes back exactly to its scale at the start.
void ShakeScale(engine::core::GameObject* field, float seconds, float randomness) {
    engine::core::Ref<engine::core::GameObject> target(field);
    // The tween is registered on the field's transform, which is what OnDisable uses to stop a
    // shake still running.
    engine::tween::TweenManager::Main()
        .Shake(
            [target] {
                return target ? target->transform()->localScale() : Vector3{1, 1, 1};
            },
            [target](Vector3 scale) {
                if (target) target->transform()->SetLocalScale(scale);
            },
            seconds, 0.5f, 1, randomness, true)
        .SetTarget(field->transform())
        .SetGuard(target);
}

}  // namespace

int ParentalGate::Year() const {
    if (CurrentYear != 0) return CurrentYear;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900, so 125 stands for 2025.
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

engine::core::GameObject* ParentalGate::Dialog() const { return gameObject()->GetChild(0); }

void ParentalGate::OnEnable() {
    if (DisbaleParentGate) {
        if (Background) Background->SetEnabled(false);
        // The action may show the gate again for another question, so it is taken out first
        // and the gate is hidden before it runs.
        OnButtonClickDelegate pass = std::move(action);
        // A moved-from std::function may still hold something, so the member is emptied
        // explicitly.
        action = nullptr;
        Hide();
        if (pass) pass();
        return;
    }
    SoundManager::PlayClip(&SoundManager::AskYourParent);
    ClearFieldYear();
    if (engine::core::GameObject* dialog = Dialog()) {
        engine::core::Transform* box = dialog->transform();
        // A growth tween left from an earlier showing would go on writing the scale, so it is
        // stopped before the reset to 0.
        engine::tween::TweenManager::Main().KillByTarget(box);
        box->SetLocalScale({0, 0, 0});
        engine::core::Ref<engine::core::GameObject> target(dialog);
        engine::tween::TweenManager::Main()
            .To([target] { return target ? target->transform()->localScale() : Vector3{}; },
                [target](Vector3 scale) {
                    if (target) target->transform()->SetLocalScale(scale);
                },
                Vector3{1, 1, 1}, kOpenDuration)
            .SetDelay(kOpenDelay)
            .SetEase(engine::tween::Ease::OutBack)
            .SetTarget(box)
            .SetGuard(target);
    }
}

void ParentalGate::OnDisable() {
    // Dropping the action here covers each way of hiding the gate, so a later question cannot run
    // the callback of an earlier one.
    action = nullptr;
    isLoading = false;
    if (engine::core::GameObject* dialog = Dialog()) {
        engine::tween::TweenManager::Main().KillByTarget(dialog->transform());
        dialog->transform()->SetLocalScale({0, 0, 0});
    }
    // A shake stopped halfway can leave a field at an odd scale; ClearFieldYear sets it back to 1
    // at the next showing.
    for (const auto& field : FieldYear) {
        if (field) engine::tween::TweenManager::Main().KillByTarget(field->transform());
    }
}

void ParentalGate::Hide() { gameObject()->SetActive(false); }

void ParentalGate::ClearFieldYear() {
    for (const auto& field : FieldYear) {
        if (field) {
            field->SetText("");
            field->transform()->SetLocalScale({1, 1, 1});
        }
    }
    isLoading = false;
    InputYear.clear();
}

void ParentalGate::FillFieldYear(int digit) {
    if (isLoading || digit < 0 || digit > 9) return;
    SoundManager::PlayClip(&SoundManager::onClickSound);
    for (std::size_t i = 0; i < FieldYear.size(); ++i) {
        engine::ui::Text* field = FieldYear[i].Get();
        if (field == nullptr || !field->text().empty()) continue;
        const char text[2] = {static_cast<char>('0' + digit), '\0'};
        field->SetText(text);
        InputYear.push_back(text[0]);
        if (i + 1 == FieldYear.size()) {
            // The lock is set before the routine starts, so no further digit, undo or close can
            // change the input while it is judged. It is released by ClearFieldYear or OnDisable.
            isLoading = true;
            StartCoroutine(DoAction());
        }
        return;
    }
}

void ParentalGate::Undo() {
    if (isLoading) return;
    SoundManager::PlayClip(&SoundManager::Undo);
    // The index is unsigned, so it is tested before it is decreased; the loop ends after index 0
    // without wrapping round.
    for (std::size_t i = FieldYear.size(); i-- > 0;) {
        engine::ui::Text* field = FieldYear[i].Get();
        if (field == nullptr || field->text().empty()) continue;
        // With "198" typed, the last filled field is index 2, and cutting to two characters leaves
        // "19".
        field->SetText("");
        // The digits before this field are the ones typed so far.
        if (InputYear.size() > i) InputYear.resize(i);
        return;
    }
}

void ParentalGate::Close() {
    if (isLoading) return;
    SoundManager::PlayClip(&SoundManager::Close);
    Hide();
}

bool ParentalGate::VerifyInput() const {
    int year = 0;
    const char* begin = InputYear.data();
    const char* end = begin + InputYear.size();
    const auto [stop, error] = std::from_chars(begin, end, year);
    // from_chars stops at the first character that is not part of a number, so stop must reach the
    // end for the whole input to count.
    if (InputYear.empty() || error != std::errc() || stop != end) return false;
    // Only calendar years are compared, not birthdays. With 2025 as the year, 2007 gives 18 and
    // passes, 1926 gives 99 and passes, while 1925 gives 100 and is refused. A future year gives a
    // negative age and is refused too.
    const int age = Year() - year;
    return age >= MinimumAge && age < MaximumAge;
}

engine::core::Routine ParentalGate::DoAction() {
    // The verdict is taken once, before the first wait, and decides the whole course of the
    // routine.
    const bool accepted = VerifyInput();
    engine::core::Log::Info(std::string("Parental gate: year ") + InputYear +
                            (accepted ? " accepted" : " refused"));
    // The fields are kept as handles: the scene may drop one while the routine waits.
    const std::vector<engine::core::Ref<engine::ui::Text>> fields = FieldYear;
    if (accepted) {
        for (const auto& field : fields) {
            if (field) ShakeScale(field->gameObject(), 0.3f, 0.2f);
            co_await engine::core::NextFrame();
        }
        SoundManager::Play(Sound::RightAnswer);
        co_await engine::core::WaitForSeconds(kAnswerPause);
        // The action runs from a local after Hide, so it survives the clearing in OnDisable and
        // may itself set a new action and show the gate again.
        OnButtonClickDelegate pass = std::move(action);
        action = nullptr;
        Hide();
        if (pass) pass();
    } else {
        // The shakes start 0.1 seconds apart, so with four fields the refusal sounds after about
        // 0.4 seconds and the gate hides 0.6 seconds later.
        for (const auto& field : fields) {
            if (field) ShakeScale(field->gameObject(), 0.2f, 0.0f);
            co_await engine::core::WaitForSeconds(0.1);
        }
        SoundManager::Play(Sound::WroungAnswer);
        co_await engine::core::WaitForSeconds(kAnswerPause);
        action = nullptr;
        ClearFieldYear();
        Hide();
    }
}

}  // namespace colorwood
