#pragma once

#include <functional>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace colorwood {

// The scene switch and its loading overlay: an app-lifetime object (first instance wins, it
// survives every switch) that covers the screen with the loading panel, loads the destination
// scene and keeps the panel up until that scene calls StopLoading at the end of its set-up.
// The same object will also hold the parental gate and the info panels.
//
// One switch at a time: a LoadScene (or a StarLoadingScene) asked for while a switch is under
// way is ignored with a log line, so a second tap during the 0.9 s wait cannot start a second
// load behind the first.
class DisablePanel : public engine::core::Component {
public:
    // The live overlay, empty before the catalog template is instantiated.
    static engine::core::Ref<DisablePanel> instance;

    // The full-screen loading panel.
    engine::core::Ref<engine::core::GameObject> LoadingPanel;
    // The spinner inside it; sized to LoadingSize (canvas units) on creation.
    engine::core::Ref<engine::ui::Image> Loading;
    engine::core::Vector2 LoadingSize{400.0f, 400.0f};
    // The destination of the switch under way (or of the last one).
    std::string SceneName;
    // The parental gate; empty until the gate is built.
    engine::core::Ref<engine::core::GameObject> parental;
    // The info-panel scheduler, asked to show one panel over the overlay when a switch passes
    // showPromo; unset until the info panels are built.
    std::function<void()> ShowPanel;

    // Seconds the overlay shows before the destination starts loading.
    static constexpr float kLoadDelay = 0.9f;

    // Builds the overlay object "DisablePanel" (its own canvas above every scene's, the
    // loading panel with its spinner) as a root of the active scene and returns it. Its
    // DisablePanel registers by the app-lifetime rule, so a second one destroys itself.
    static DisablePanel* Create();
    // Builds the parental gate and the info panels into the overlay, the promotion panels from
    // the cross-promotion feed; the launch calls it once the feed is known. A second call does
    // nothing.
    void BuildPanels(std::string_view crossPromoFeed);

    // Switches to sceneName through the overlay; showPromo lets the info panels show one panel
    // while it loads. Ignored (logged) while a switch is under way.
    void LoadScene(std::string_view sceneName, bool showPromo);
    // The switch routine for SceneName: hide the parental gate (forgetting its action), show
    // the panel, wait kLoadDelay, ask for an info panel
    // when showPromo, load the scene and wait until it is active. An unknown scene hides the
    // panel again (logged), so the screen never stays covered.
    engine::core::Routine StarLoadingScene(bool showPromo);
    // Holds the switch under way, or the next one, at its overlay until ready() is true (asked
    // once a frame after the overlay's delay), so that work the next scene relies on, such as
    // a left page's picture being stored, lands first while the spinner keeps turning. A switch
    // waits for every hold it was given and forgets them when it loads.
    void HoldUntil(std::function<bool()> ready) { m_holds.push_back(std::move(ready)); }
    // Hides the loading panel and cancels the overlay's pending delayed calls.
    void StopLoading();
    // Hides the loading panel only.
    void HideLoadingPanel();

    // Shows the parental gate of the live overlay with action as what a right answer runs.
    // Without a gate nothing opens: logs that what (a panel's name, for the log) stays closed
    // and returns false.
    static bool OpenBehindGate(std::function<void()> action, std::string_view what);

    // True from the start of a switch until its destination scene is active.
    bool isSwitching() const { return m_switching; }

protected:
    void Awake() override;
    void Start() override;
    // Locked down (kiosk mode), a request to close the window asks the gate to quit, in every
    // scene: the overlay outlives them all.
    void Update() override;

private:
    bool m_switching = false;
    std::vector<std::function<bool()>> m_holds;
};

}  // namespace colorwood
