/*
 * Records reminders in memory and logs them in place of showing them. The list, the cancel counter
 * and the next id are shared by all calls and have no lock. Entries do not expire when their delay
 * has passed; they stay until CancelAll or ClearRecords empties the list.
 */
#include "platform/plugins/LocalNotifications.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine::plugins {

namespace {

std::vector<ScheduledNotification> g_scheduled;
int g_cancelAllCount = 0;
int g_nextId = 1;

}  // namespace

void LocalNotifications::CancelAll() {
    g_scheduled.clear();
    ++g_cancelAllCount;
    core::Log::Info("LocalNotifications: cancelled every reminder");
}

int LocalNotifications::Schedule(const NotificationRequest& request) {
    // The negated comparison also catches NaN, for which every >= is false; infinity needs its own
    // test. A refused request uses up no id.
    if (!(request.delaySeconds >= 0) || std::isinf(request.delaySeconds)) {
        core::Log::Error("LocalNotifications: refused \"" + request.title +
                         "\": the delay must be a finite number of seconds >= 0");
        return -1;
    }
    int id = g_nextId++;
    g_scheduled.push_back({id, request});
    // The delay is rounded for the log only, so 1.5 is logged as 2 s while the record keeps 1.5.
    core::Log::Info("LocalNotifications: scheduled \"" + request.title + "\" in " +
                    std::to_string(static_cast<long long>(std::llround(request.delaySeconds))) +
                    " s (recorded, not shown on this platform)");
    return id;
}

int LocalNotifications::Schedule(double delaySeconds, std::string title, std::string message,
                                 core::Color smallIconColor,
                                 NotificationSmallIconStyle smallIconStyle, std::string largeIcon) {
    // Goes through the other overload, so the delay check and the numbering are the same for both.
    return Schedule(NotificationRequest{.delaySeconds = delaySeconds,
                                        .title = std::move(title),
                                        .message = std::move(message),
                                        .largeIcon = std::move(largeIcon),
                                        .smallIconColor = smallIconColor,
                                        .smallIconStyle = smallIconStyle});
}

std::vector<ScheduledNotification> LocalNotifications::Scheduled() { return g_scheduled; }

int LocalNotifications::cancelAllCount() { return g_cancelAllCount; }

// g_nextId is left alone, so an id handed out earlier can never name a later reminder.
void LocalNotifications::ClearRecords() {
    g_scheduled.clear();
    g_cancelAllCount = 0;
}

}  // namespace engine::plugins
