#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace colorwood {

// The little spark an animated button makes where the finger touched it. A scene that wants
// sparks places one ClickEffect (the home screen does); it registers itself at creation, so
// instance names the one of the open scene and is empty once that scene is gone.
class ClickEffect : public engine::core::Component {
public:
    static engine::core::Ref<ClickEffect> instance;

    // Makes the effect at a world position (screen pixels where the scene has no camera) and
    // returns it; PlayAt destroys it after its lifetime.
    std::function<engine::core::GameObject*(engine::core::Vector3)> Make;

    // Makes the open scene's effect at screenPosition (pixels), destroyed after seconds.
    // Nothing without an effect.
    static void PlayAt(engine::core::Vector2 screenPosition, float seconds);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace colorwood
