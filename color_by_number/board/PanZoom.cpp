/*
 * Turns touches, wheel steps and requested flights into a uniform scale of the board, plus an
 * anchored position for flights. Update gathers the touches and Pinch runs a small state machine
 * on them: m_pinching says that dragging was switched off here, m_based that a starting distance
 * and scale are held. Pinches, wheel steps and resets first stop running tweens, so that an
 * animation does not overwrite what they set.
 */
#include "color_by_number/board/PanZoom.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"

namespace colorwood::bynumber {

using engine::core::Vector2;
using engine::core::Vector3;
using engine::input::Touch;
using engine::input::TouchPhase;

namespace {

constexpr float kLerpSeconds = 0.3f;

}  // namespace

engine::ui::RectTransform* PanZoom::Board() const {
    return dynamic_cast<engine::ui::RectTransform*>(transform());
}

Vector3 PanZoom::ClampDesiredScale(Vector3 desired) const {
    auto clamp = [this](float v) {
        // NaN is caught first because std::clamp would hand it back unchanged.
        if (std::isnan(v)) return minZoom;
        // std::clamp needs its lower bound not above the upper; if maxZoom is below minZoom,
        // minZoom wins.
        return std::clamp(v, minZoom, std::max(minZoom, maxZoom));
    };
    return {clamp(desired.x), clamp(desired.y), clamp(desired.z)};
}

void PanZoom::SetDragging(bool on) {
    if (engine::ui::ScrollRect* view = scroll.Get()) {
        view->horizontal = on;
        view->vertical = on;
    }
}

void PanZoom::Pinch(const std::vector<Touch>& touches) {
    // Going from two fingers to one keeps the flag, so the finger left over from a pinch can still
    // be told from a tap.
    if (touches.empty()) m_pinchedSinceLift = false;
    if (touches.size() == 2) m_pinchedSinceLift = true;
    if (touches.size() != 2) {
        // Dragging is restored only if a pinch had switched it off, so a scroll view disabled
        // elsewhere is left alone here.
        if (m_pinching) SetDragging(true);
        m_pinching = false;
        m_based = false;
        return;
    }
    const Touch& a = touches[0];
    const Touch& b = touches[1];
    SetDragging(false);
    m_pinching = true;
    auto over = [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    };
    // A finger lifted in this frame is still in the list, so the pinch ends now without waiting
    // for the count to drop.
    if (over(a) || over(b)) {
        SetDragging(true);
        m_pinching = false;
        m_based = false;
        return;
    }
    const float distance = Vector2::Distance(a.position, b.position);
    // A new pair of fingers (a finger just down, or two left of three) re-bases the pinch,
    // so the scale never jumps.
    const bool newPair = a.fingerId != m_fingerA || b.fingerId != m_fingerB;
    if (!m_based || newPair || a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) {
        // A running flight is stopped before the scale is read, or it would keep moving the board
        // away from this base.
        KillTweens();
        initialDistance = distance;
        initialScale = transform()->localScale();
        m_fingerA = a.fingerId;
        m_fingerB = b.fingerId;
        m_based = true;
        return;
    }
    // Fingers that start on the same spot give no usable ratio; the scale stays put until the
    // pinch is based again.
    if (std::fabs(initialDistance) < 1e-4f) return;
    // Relative to the start of the pinch, not the last frame, so errors do not pile up: from
    // distance 200 to 300 a starting scale of 1.2 becomes 1.8.
    const float factor = distance / initialDistance;
    const float uniform = ClampDesiredScale(initialScale * factor).x;
    transform()->SetLocalScale({uniform, uniform, uniform});
}

void PanZoom::Update() {
    std::vector<Touch> touches;
    const int count = engine::input::Input::touchCount();
    touches.reserve(std::size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) touches.push_back(engine::input::Input::GetTouch(i));
    Pinch(touches);
}

void PanZoom::OnScroll(engine::ui::PointerEventData& eventData) {
    KillTweens();
    const Vector3 scale = transform()->localScale();
    const float step = eventData.scrollDelta.y * zoomSpeed;
    // With the default settings a step of -1 at scale 1 gives 0.9, which is clamped back to 1.
    const float uniform = ClampDesiredScale({scale.x + step, scale.y + step, scale.z + step}).x;
    transform()->SetLocalScale({uniform, uniform, uniform});
}

void PanZoom::KillTweens() { engine::tween::TweenManager::Main().KillByTarget(this); }

void PanZoom::ResetZoom() {
    KillTweens();
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::ui::ScrollRect* view = scroll.Get()) {
        // Leftover scroll speed would otherwise carry the board away from the reset position.
        view->SetVelocity({});
        view->SetNormalizedPosition({0.0f, 0.0f});
    }
}

void PanZoom::LerpTo(float scale, Vector2 position) {
    engine::ui::RectTransform* board = Board();
    if (board == nullptr) return;
    KillTweens();
    const float target = ClampDesiredScale({scale, scale, scale}).x;
    // The target is the clamped scale, so point and zoom agree: position (100, -50) at scale 2
    // ends at (-200, 100).
    Vector2 end{-position.x * target, -position.y * target};
    // A position that is not finite leaves the board where it is while the zoom still runs.
    if (!std::isfinite(end.x) || !std::isfinite(end.y)) end = board->anchoredPosition();
    if (engine::ui::ScrollRect* view = scroll.Get()) view->SetVelocity({});
    // The setters test this handle on each step, so a board destroyed during the flight is not
    // touched.
    engine::core::Ref<engine::ui::RectTransform> handle(board);
    auto& tweens = engine::tween::TweenManager::Main();
    tweens
        .To([handle] { return handle ? handle->anchoredPosition() : Vector2{}; },
            [handle](Vector2 v) {
                if (handle) handle->SetAnchoredPosition(v);
            },
            end, kLerpSeconds)
        .SetTarget(this)
        .SetGuard(handle);
    // Same duration as the move, so both finish together; the shared target lets KillTweens stop
    // the pair.
    tweens
        .To([handle] { return handle ? handle->localScale() : Vector3{1, 1, 1}; },
            [handle](Vector3 v) {
                if (handle) handle->SetLocalScale(v);
            },
            Vector3{target, target, target}, kLerpSeconds)
        .SetTarget(this)
        .SetGuard(handle);
}

void PanZoom::OnDisable() {
    // Pinch gets no more frames from Update while disabled, so dragging has to be given back here.
    if (m_pinching) SetDragging(true);
    m_pinching = false;
    m_based = false;
    m_pinchedSinceLift = false;
    ResetZoom();
}

void PanZoom::OnDestroy() { KillTweens(); }

}  // namespace colorwood::bynumber
