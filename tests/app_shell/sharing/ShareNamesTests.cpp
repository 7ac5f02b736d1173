#include <gtest/gtest.h>

#include <string>

#include "app_shell/sharing/ShareNames.h"

namespace colorwood {
namespace {

using Time = ShareNames::LocalTime;

// 3:07:09 pm on 4 August 2025.
constexpr Time kAfternoon{2025, 8, 4, 15, 7, 9};

TEST(ShareNames, EachPatternOfOneMoment) {
    EXPECT_EQ(ShareNames::Compact(kAfternoon), "030709040825");
    EXPECT_EQ(ShareNames::GalleryName(kAfternoon), "My Art 030709040825");
    EXPECT_EQ(ShareNames::ShareFile(kAfternoon), "030709040825_My Shared Art.png");
    EXPECT_EQ(ShareNames::GlowGalleryName(kAfternoon), "My Art 03-07-09_04-08-25");
    // The glow share keeps the 24-hour clock, with '-' where a clock shows ':'.
    EXPECT_EQ(ShareNames::GlowShareFile(kAfternoon), "04-08-2025_15-07-09_My Shared Art.png");
}

TEST(ShareNames, TheTwelveHourClock) {
    struct Case {
        int hour;
        const char* compact;
    };
    // Midnight and noon read 12; the hour is always two digits.
    const Case cases[] = {{0, "120000010100"},  {1, "010000010100"},  {11, "110000010100"},
                          {12, "120000010100"}, {13, "010000010100"}, {23, "110000010100"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ShareNames::Compact({2000, 1, 1, c.hour, 0, 0}), c.compact) << "hour " << c.hour;
    }
}

TEST(ShareNames, TwelveHoursApartOnOneDayGiveTheSameGalleryName) {
    const Time morning{2025, 8, 4, 3, 7, 9};
    EXPECT_EQ(ShareNames::GalleryName(morning), ShareNames::GalleryName(kAfternoon));
    EXPECT_EQ(ShareNames::GlowGalleryName(morning), ShareNames::GlowGalleryName(kAfternoon));
    // The glow share's 24-hour clock tells them apart.
    EXPECT_NE(ShareNames::GlowShareFile(morning), ShareNames::GlowShareFile(kAfternoon));
}

TEST(ShareNames, NoNameHoldsACharacterOtherFileSystemsRefuse) {
    const Time times[] = {kAfternoon, {1999, 12, 31, 23, 59, 59}, {2100, 1, 1, 0, 0, 0}};
    for (const Time& t : times) {
        for (const std::string& name :
             {ShareNames::GalleryName(t), ShareNames::ShareFile(t), ShareNames::GlowGalleryName(t),
              ShareNames::GlowShareFile(t)}) {
            EXPECT_EQ(name.find_first_of(":/\\*?\"<>|"), std::string::npos) << name;
        }
    }
}

TEST(ShareNames, LeftoversAreMatchedByTheirExactName) {
    struct Case {
        const char* name;
        bool leftover;
    };
    const Case cases[] = {
        {"030709040825_My Shared Art.png", true},
        {"04-08-2025_15-07-09_My Shared Art.png", true},
        {"My Art 03-07-09_04-08-25.png", true},
        {"My Art 03-07-09_04-08-25.jpg", true},
        // Near misses: the child's artwork, a user's own files, a digit short, an extra word.
        {"0_image_1.png", false},
        {"holiday.png", false},
        {"My Shared Art.png", false},
        {"_My Shared Art.png", false},
        {"03070904082_My Shared Art.png", false},
        {"0307090408255_My Shared Art.png", false},
        {"03070904082a_My Shared Art.png", false},
        {"030709040825_My Shared Art.png.bak", false},
        {"030709040825_My Shared Art.PNG", false},
        {"copy of 030709040825_My Shared Art.png", false},
        {"04-08-2025_15:07:09_My Shared Art.png", false},
        {"My Art 030709040825.png", false},
        {"My Art 03-07-09_04-08-25.gif", false},
        {"My Art 03-07-09_04-08-25 (2).png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShareNames::IsShareLeftover(c.name), c.leftover) << '"' << c.name << '"';
    }
    // Every name the patterns make for a share or a glow gallery copy is a leftover.
    const Time late{1999, 12, 31, 23, 59, 59};
    EXPECT_TRUE(ShareNames::IsShareLeftover(ShareNames::ShareFile(late)));
    EXPECT_TRUE(ShareNames::IsShareLeftover(ShareNames::GlowShareFile(late)));
    EXPECT_TRUE(ShareNames::IsShareLeftover(ShareNames::GlowGalleryName(late) + ".png"));
    // The coloring book's gallery name lives only in the gallery, never in the data folder.
    EXPECT_FALSE(ShareNames::IsShareLeftover(ShareNames::GalleryName(late) + ".png"));
}

}  // namespace
}  // namespace colorwood
