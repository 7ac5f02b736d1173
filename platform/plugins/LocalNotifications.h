#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine::plugins {

// The look of the small monochrome icon in the status bar.
enum class NotificationSmallIconStyle { Default, Star };

// One reminder to show later.
struct NotificationRequest {
    double delaySeconds = 0;  // from now; >= 0 (12 h is 43200)
    std::string title;
    std::string message;
    std::string largeIcon = "app_icon";  // the app's icon
    core::Color smallIconColor = core::Color::White();
    NotificationSmallIconStyle smallIconStyle = NotificationSmallIconStyle::Default;
};

// A reminder scheduled and not cancelled.
struct ScheduledNotification {
    int id = 0;  // 1, 2, 3 ... in the order of scheduling, never reused in a run
    NotificationRequest request;
};

// The app's local reminder notifications. They exist only on phones and tablets; this build
// has no notification service, so on every platform here a schedule is recorded (Scheduled)
// and logged, and nothing is shown. Main thread only.
class LocalNotifications {
public:
    // Cancels every reminder of the app.
    static void CancelAll();

    // Schedules one reminder. Returns its id, or -1 (logged) when the delay is negative or
    // not a number, in which case nothing is scheduled.
    static int Schedule(const NotificationRequest& request);
    static int Schedule(double delaySeconds, std::string title, std::string message,
                        core::Color smallIconColor, NotificationSmallIconStyle smallIconStyle,
                        std::string largeIcon = "app_icon");

    // The reminders scheduled and not cancelled, in the order they were scheduled.
    static std::vector<ScheduledNotification> Scheduled();
    // How often CancelAll ran since the start or the last ClearRecords.
    static int cancelAllCount();
    // Forgets the records (tests); ids keep counting up.
    static void ClearRecords();
};

}  // namespace engine::plugins
