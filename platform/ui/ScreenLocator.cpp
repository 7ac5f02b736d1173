/*
 * Finds the pixel at the middle of an object's rectangle, going from local centre to world to
 * screen.
 */
#include "platform/ui/ScreenLocator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine::ui {

std::optional<core::Vector2> ScreenLocator::ScreenCentreOf(core::GameObject* object) {
    if (object == nullptr || !object->activeInHierarchy()) return std::nullopt;
    const auto* rt = dynamic_cast<const RectTransform*>(object->transform());
    Canvas* canvas = object->GetComponentInParent<Canvas>();
    if (rt == nullptr || canvas == nullptr) return std::nullopt;
    // Must precede reading the rectangle, since pending layouts may still move or resize it.
    Canvas::ForceUpdateCanvases();
    const render::Camera* camera = canvas->rootCanvas()->eventCamera();
    // The local origin is the pivot, not the centre: a 100 by 40 rectangle with pivot (0, 0) has
    // its centre at (50, 20).
    const core::Vector3 world = rt->TransformPoint(core::Vector3{rt->rect().center()});
    return RectTransformUtility::WorldToScreenPoint(camera, world);
}

}  // namespace engine::ui
