#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace colorwood {

// The parents' gate: a birth-year question in front of everything that leaves the child's part
// of the app (settings, other apps, the store, the coin panel). It sits on an object under the
// app-lifetime overlay; a caller sets `action` and shows the object, and a year of an adult runs
// the action. The object's first child is the dialog box, at scale 0 while the gate is hidden.
//
// Life of one question: shown (waiting for digits), checking (isLoading, every tap ignored),
// hidden again with `action` cleared. A refused year never runs the action; asking again means
// pressing the caller's button again.
class ParentalGate : public engine::core::Component {
public:
    // The callback a right answer runs; cleared whenever the gate is hidden.
    using OnButtonClickDelegate = std::function<void()>;

    // The four digit fields of the year, left to right.
    std::vector<engine::core::Ref<engine::ui::Text>> FieldYear;
    // The digits entered so far.
    std::string InputYear;
    // True while the answer is verified; input is ignored meanwhile.
    bool isLoading = false;
    OnButtonClickDelegate action;
    // Lets everything through without asking (a build for the maker's own devices).
    bool DisbaleParentGate = false;
    // The gate's own full-screen background, switched off when the gate lets everything through.
    engine::core::Ref<engine::ui::Image> Background;

    // An age (in years) of at least MinimumAge and below MaximumAge is accepted.
    int MinimumAge = 18;
    int MaximumAge = 100;
    // The calendar year the age is counted from; 0 means the device's current year.
    int CurrentYear = 0;

    // Seconds the dialog waits before it grows, and the time it takes to grow to full size.
    static constexpr float kOpenDelay = 0.1f;
    static constexpr float kOpenDuration = 0.3f;
    // Seconds between the answer's sound and the end of the question.
    static constexpr float kAnswerPause = 0.6f;

    // One of the ten digit buttons, passing its digit (0..9; anything else is ignored). Puts the
    // digit into the first empty field; the last field starts the check at once.
    void FillFieldYear(int digit);
    // Empties the last field that holds a digit and cuts InputYear to the digits before it.
    void Undo();
    // Gives up: hides the gate without running the action.
    void Close();
    // True when InputYear, read as a year of birth, gives an age in [MinimumAge, MaximumAge).
    // An empty or non-numeric input is refused.
    bool VerifyInput() const;
    // The check routine the fourth digit starts: logs the verdict, shakes the fields, plays the
    // answer's sound, waits kAnswerPause and then runs the action (accepted) or clears the
    // fields (refused); either way it hides the gate.
    engine::core::Routine DoAction();
    // Every field empty, InputYear empty and isLoading false.
    void ClearFieldYear();

    // The year VerifyInput counts from: CurrentYear, or the device's year when that is 0.
    int Year() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The dialog box: the gate object's first child (null when the gate has none).
    engine::core::GameObject* Dialog() const;
    // Hides the gate object, which clears the action (OnDisable).
    void Hide();
};

}  // namespace colorwood
