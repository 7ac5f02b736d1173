/*
 * Builds the loading panel's object tree in code and then animates it frame by frame. Build lays
 * out the pieces and hands the component references to the spinner and the stars; Update moves
 * them from one running clock, m_time. Angles and positions are computed afresh from that clock,
 * so a long frame makes a jump but adds no drift.
 */
#include "app_shell/services/LoadingOverlay.h"

#include <cmath>
#include <string>

#include "app_shell/kit/SceneKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace colorwood {

using engine::core::GameObject;
using namespace scenekit;

namespace {

// Draws the overlay above the scenes' canvases (and their own popups).
constexpr int kOverlayOrder = 1000;

}  // namespace

GameObject* LoadingOverlay::Build() {
    GameObject* root = MakeCanvas("DisablePanel", kOverlayOrder);
    engine::ui::RectTransform* panel = Fill("LoadingPanel", root);
    // The panel itself takes every touch, so nothing behind it can be tapped while it shows.
    Paint(panel, Rgb(255, 243, 214), true);
    Sky(panel->gameObject(), Rgb(196, 232, 255), Rgb(255, 240, 210));

    engine::ui::RectTransform* spinner =
        Place("Loading", panel->gameObject(), {0.5f, 0.5f}, {0, 120}, {400, 400});
    Picture(spinner, "Spinner");

    engine::ui::RectTransform* line =
        Place("LoadingText", panel->gameObject(), {0.5f, 0.5f}, {0, -190}, {800, 130});
    Label(line->gameObject(), "Loading...", 90, Rgb(90, 80, 160));

    const engine::core::Color stars[kStars] = {Rgb(255, 120, 150), Rgb(255, 200, 70),
                                               Rgb(110, 200, 130)};
    // The component sits on the panel, not on the canvas root that is returned.
    auto* overlay = panel->gameObject()->AddComponent<LoadingOverlay>();
    overlay->m_spinner = engine::core::Ref<GameObject>(spinner->gameObject());
    for (int i = 0; i < kStars; ++i) {
        // i - 1 centers the row, at x = -150, 0 and 150. Update writes the same x and base height
        // -360, so both places must change together.
        engine::ui::RectTransform* star = Place("Star" + std::to_string(i + 1), panel->gameObject(),
                                                {0.5f, 0.5f}, {(i - 1) * 150.0f, -360}, {110, 110});
        Picture(star, "IconStar", stars[i]);
        overlay->m_stars[i] = engine::core::Ref<engine::ui::RectTransform>(star);
    }
    return root;
}

void LoadingOverlay::Update() {
    m_time += engine::core::Time::unscaledDeltaTime();
    // A turn takes 2 s: at 2.5 s the product 450 wraps to 90 and the angle set is -90.
    if (m_spinner) m_spinner->transform()->SetLocalEulerZ(-std::fmod(m_time * kSpinSpeed, 360.0f));
    for (int i = 0; i < kStars; ++i) {
        engine::ui::RectTransform* rect = m_stars[i].Get();
        if (rect == nullptr) continue;
        // Each star hops a third of a second after the one before.
        const float phase = std::fmod(m_time * 1.5f - i * 0.33f + 3.0f, 1.0f);
        // The first half of a cycle is one sine arch, up to 50 at phase 0.25 and back to 0 at 0.5;
        // then the star rests. The + 3.0f above keeps the fmod argument positive (2.34 for the
        // last star at time 0), as fmod keeps the sign of its input.
        const float hop = phase < 0.5f ? std::sin(phase * 2.0f * 3.1415927f) * 50.0f : 0.0f;
        rect->SetAnchoredPosition({(i - 1) * 150.0f, -360.0f + hop});
    }
}

}  // namespace colorwood
