/*
 * Checks that reminders are recorded, cancelled and refused as expected, by reading back the
 * process-wide list from Scheduled(). Schedule() returns an id that grows with each accepted
 * reminder, or -1 for a refused one. The fixture clears the records around each test, so list
 * sizes can be checked exactly, while ids are compared only with each other or with a lower bound.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/plugins/LocalNotifications.h"
#include "tests/platform/plugins/PluginTestSupport.h"

namespace engine::plugins {
namespace {

class LocalNotificationsTest : public testing::PluginTest {};

constexpr core::Color kReminderBlue{0.0f, 0.6f, 1.0f, 1.0f};

TEST_F(LocalNotificationsTest, SchedulesAreRecordedInOrderWithEveryField) {
    core::LogCapture log;
    int first = LocalNotifications::Schedule(43200, "Colorwood", "Time to paint!", kReminderBlue,
                                             NotificationSmallIconStyle::Star);
    // Fields not named here keep their defaults, which is how the Default icon style checked below
    // comes about.
    int second = LocalNotifications::Schedule(
        NotificationRequest{.delaySeconds = 21600, .title = "Colorwood", .message = "Come back"});
    int third = LocalNotifications::Schedule(86400, "Colorwood", "A new page", kReminderBlue,
                                             NotificationSmallIconStyle::Star, "big_icon");
    // The delays run 43200, 21600, 86400, so the ids and the list follow the order of the calls,
    // not the order in which reminders fall due.
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    std::vector<ScheduledNotification> scheduled = LocalNotifications::Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    EXPECT_EQ(scheduled[0].id, first);
    EXPECT_EQ(scheduled[0].request.delaySeconds, 43200);
    EXPECT_EQ(scheduled[0].request.message, "Time to paint!");
    // No large icon was passed in the first call, so this is the default; the third call replaces
    // it with "big_icon".
    EXPECT_EQ(scheduled[0].request.largeIcon, "app_icon");
    EXPECT_EQ(scheduled[0].request.smallIconColor, kReminderBlue);
    EXPECT_EQ(scheduled[0].request.smallIconStyle, NotificationSmallIconStyle::Star);
    EXPECT_EQ(scheduled[1].request.delaySeconds, 21600);
    EXPECT_EQ(scheduled[1].request.smallIconStyle, NotificationSmallIconStyle::Default);
    EXPECT_EQ(scheduled[2].request.delaySeconds, 86400);
    EXPECT_EQ(scheduled[2].request.largeIcon, "big_icon");
    EXPECT_TRUE(log.Contains("scheduled \"Colorwood\" in 43200 s (recorded, not shown"));
}

TEST_F(LocalNotificationsTest, CancelAllReplacesTheRemindersAndIdsNeverRepeat) {
    int old = LocalNotifications::Schedule(10, "Colorwood", "a", kReminderBlue,
                                           NotificationSmallIconStyle::Star);
    LocalNotifications::CancelAll();
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    int fresh = LocalNotifications::Schedule(20, "Colorwood", "b", kReminderBlue,
                                             NotificationSmallIconStyle::Star);
    // Cancelling empties the list but does not restart the ids, so an id kept from before
    // CancelAll() can never name a newer reminder.
    EXPECT_GT(fresh, old);
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 1u);
    EXPECT_EQ(LocalNotifications::Scheduled()[0].request.message, "b");
    EXPECT_EQ(LocalNotifications::cancelAllCount(), 1);
}

TEST_F(LocalNotificationsTest, InvalidDelaysAreRefused) {
    // NaN needs its own case: every ordering comparison with it is false, so a test for "below
    // zero" alone would let it through.
    for (double delay : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
        // A new capture on each pass makes every delay produce its own refusal message, not lean
        // on an earlier one.
        core::LogCapture log;
        EXPECT_EQ(LocalNotifications::Schedule(delay, "Colorwood", "x", kReminderBlue,
                                               NotificationSmallIconStyle::Star),
                  -1)
            << delay;
        EXPECT_TRUE(log.Contains("LocalNotifications: refused \"Colorwood\"")) << delay;
    }
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    // Zero is the lowest delay accepted. Valid ids start at 1 or above, so they cannot be confused
    // with the -1 of a refusal.
    EXPECT_GE(LocalNotifications::Schedule(0, "Colorwood", "now", kReminderBlue,
                                           NotificationSmallIconStyle::Star),
              1);
}

}  // namespace
}  // namespace engine::plugins
