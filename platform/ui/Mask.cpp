/*
 * Looks up the clip rectangle's transform, null on a plain Transform.
 */
#include "platform/ui/Mask.h"

#include "platform/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

}  // namespace engine::ui
