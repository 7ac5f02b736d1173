#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace colorwood {

// The reminders that invite the child back: at every start of this component it cancels the
// app's scheduled reminders and schedules three, 12 h, 6 h and 24 h from now, each with the
// product name as title and a message picked at random from NotificationMsg. On the desktop
// the notification plug-in records them instead of showing them.
class Notification : public engine::core::Component {
public:
    std::vector<std::string> NotificationMsg = {
        "Your crayons miss you! Come and color a picture.",
        "A new page is waiting for your colors!",
        "Time to paint something beautiful!",
        "The glow pictures want to shine. Come and play!",
    };

    // The reminders' delays, in scheduling order (seconds).
    static constexpr double kDelays[3] = {12 * 3600.0, 6 * 3600.0, 24 * 3600.0};

protected:
    void Start() override;
};

}  // namespace colorwood
