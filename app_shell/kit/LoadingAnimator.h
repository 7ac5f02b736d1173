#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace colorwood {

// The little animation of a cell's loading indicator: while its bool parameter "play" is set
// the object turns, kDegreesPerSecond clockwise; cleared, it stands still.
class LoadingAnimator : public engine::core::Component {
public:
    static constexpr float kDegreesPerSecond = 240.0f;
    // Sets a bool parameter; only "play" exists, other names are ignored.
    void SetBool(std::string_view name, bool value);
    // The value of a bool parameter (false for unknown names).
    bool GetBool(std::string_view name) const;

protected:
    void Update() override;

private:
    bool m_play = false;
};

}  // namespace colorwood
