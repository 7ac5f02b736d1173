/*
 * Replaces the app's scheduled reminders with a fresh set whenever the component starts, drawing
 * the texts from an editable list.
 */
#include "app_shell/services/Notification.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/plugins/Application.h"
#include "platform/plugins/LocalNotifications.h"

namespace colorwood {

using engine::plugins::LocalNotifications;

void Notification::Start() {
    // Cancelling comes first: after the loop it would drop the new reminders too, and with an
    // empty list the old ones still go.
    LocalNotifications::CancelAll();
    if (NotificationMsg.empty()) {
        // A pick from an empty list has nothing to show; no reminder beats an empty one.
        engine::core::Log::Error("Notification: no messages, no reminders scheduled");
        return;
    }
    const engine::core::Color smallIconColor{0.0f, 0.6f, 1.0f, 1.0f};
    for (const double delay : kDelays) {
        // Drawn anew for each delay, so two reminders may carry the same text.
        const int pick =
            engine::core::Random::Range(0, static_cast<int>(NotificationMsg.size()));
        LocalNotifications::Schedule(delay, engine::plugins::Application::productName(),
                                     NotificationMsg[static_cast<std::size_t>(pick)], smallIconColor,
                                     engine::plugins::NotificationSmallIconStyle::Star);
    }
}

}  // namespace colorwood
