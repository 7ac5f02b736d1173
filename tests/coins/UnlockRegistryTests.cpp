/*
 * Pins down the string form in which unlocked items are kept under preference keys: how each kind
 * of entry is spelled, how entries are appended with a closing bar, and how a stored string is
 * split and searched again. Tests that touch storage use a fixture that opens Prefs on a temporary
 * JSON file and deletes it afterwards, so nothing carries over between them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "coins/UnlockRegistry.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace colorwood {
namespace {

using engine::prefs::Prefs;

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time from sharing one file.
        path = std::filesystem::temp_directory_path() /
               ("colorwood-registry-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(path);
        Prefs::Open(path.string());
    }
    void TearDown() override {
        Prefs::Close();
        std::filesystem::remove(path);
    }
    std::filesystem::path path;
};

TEST(RegistryEntries, EachKindHasItsOwnPrefix) {
    EXPECT_EQ(UnlockRegistry::PageEntry(0, 3), "0_image_3");
    EXPECT_EQ(UnlockRegistry::PageEntry(12, 105), "12_image_105");
    EXPECT_EQ(UnlockRegistry::ColorEntry(3), "Color_3");
    EXPECT_EQ(UnlockRegistry::PatternEntry(3), "Pattern_3");
    EXPECT_EQ(UnlockRegistry::StickerEntry(3), "Sticker_3");
    EXPECT_EQ(UnlockRegistry::ByNumberEntry("Animals", "Cat"), "Animals-Cat");
    EXPECT_EQ(UnlockRegistry::GlowEntry(7), "_Glowimage_7");
}

TEST_F(Registry, AnAbsentKeyHoldsNothing) {
    EXPECT_TRUE(UnlockRegistry::Load("UnlockedList").empty());
    // Splitting an empty string often yields one empty element; an absent key must give none, so
    // even "" is not found.
    EXPECT_FALSE(UnlockRegistry::Contains(UnlockRegistry::Load("UnlockedList"), ""));
}

TEST_F(Registry, AppendsKeepOrderAndMatchOnlyWholeEntries) {
    UnlockRegistry::Append("UnlockedList", UnlockRegistry::PageEntry(0, 3));
    UnlockRegistry::Append("UnlockedList", UnlockRegistry::ColorEntry(12));
    UnlockRegistry::Append("GlowUnlockedList", UnlockRegistry::GlowEntry(2));
    EXPECT_EQ(Prefs::GetString("UnlockedList"), "0_image_3|Color_12|");
    EXPECT_EQ(Prefs::GetString("GlowUnlockedList"), "_Glowimage_2|");
    const auto list = UnlockRegistry::Load("UnlockedList");
    // The bar closes an entry rather than separating two, so the split leaves an empty element
    // after the last bar.
    EXPECT_EQ(list, (std::vector<std::string>{"0_image_3", "Color_12", ""}));
    EXPECT_TRUE(UnlockRegistry::Contains(list, "Color_12"));
    // A substring search of the raw text would wrongly accept "Color_1", "0_image_" and
    // "Color_12|".
    for (const char* other :
         {"Color_1", "0_image_", "Pattern_12", "Sticker_12", "10_image_3", "Color_12|"})
        EXPECT_FALSE(UnlockRegistry::Contains(list, other)) << other;
}

TEST_F(Registry, AStringWithoutItsLastBarStillReadsItsLastEntry) {
    Prefs::SetString("UnlockedList", "0_image_1|Color_2");
    EXPECT_EQ(UnlockRegistry::Load("UnlockedList"),
              (std::vector<std::string>{"0_image_1", "Color_2"}));
}

TEST_F(Registry, LoadingLogsTheRawString) {
    engine::core::LogCapture log;
    Prefs::SetString("ByNumberUnlockedList", "Animals-Cat|");
    UnlockRegistry::LoadAndLog("ByNumberUnlockedList", "By Number Unlocked Image : ");
    EXPECT_TRUE(log.Contains("By Number Unlocked Image : Animals-Cat|"));
}

}  // namespace
}  // namespace colorwood
