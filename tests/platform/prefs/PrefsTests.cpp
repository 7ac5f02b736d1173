/*
 * Checks that the static Prefs calls act on whichever store was opened last, and that values saved
 * to one file are back when it is opened again. The current store is shared by the whole process,
 * so the fixture closes it and resets the root path after each test.
 */
#include <gtest/gtest.h>

#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::prefs {
namespace {

using io::testing::TempFolder;

class PrefsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Prefs::Close();
        io::Paths::SetRoot("");
    }
    TempFolder m_folder;
};

TEST_F(PrefsTest, TheDefaultStoreLivesInThePersistentDataFolder) {
    io::Paths::SetRoot(m_folder.Path());
    Prefs::Close();
    Prefs::SetInt("SoundStatut", 1);
    EXPECT_EQ(Prefs::Current().Path(), m_folder / "data/prefs.json");
    // A separate store object reads the same path, so the value has to be visible outside the
    // current store although the test never calls Save.
    EXPECT_EQ(PrefStore(m_folder / "data/prefs.json").GetInt("SoundStatut"), 1);
}

TEST_F(PrefsTest, StaticCallsGoToTheCurrentStore) {
    Prefs::Open(m_folder / "first.json");
    Prefs::SetInt("Coins", 10);
    Prefs::SetFloat("Volume", 0.75f);
    Prefs::SetString("UnlockedList", "1|");
    EXPECT_EQ(Prefs::GetInt("Coins"), 10);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(Prefs::GetString("UnlockedList"), "1|");
    EXPECT_EQ(Prefs::GetText("Volume"), "0.75");
    EXPECT_TRUE(Prefs::HasKey("Coins"));
    Prefs::DeleteKey("Coins");
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    EXPECT_TRUE(Prefs::Save());

    Prefs::Open(m_folder / "second.json");
    EXPECT_FALSE(Prefs::HasKey("Volume"));
    Prefs::SetInt("Coins", 2);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("Coins"));

    Prefs::Open(m_folder / "first.json");
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.75f);
    // Deleted before the save, so the passed default comes back.
    EXPECT_EQ(Prefs::GetInt("Coins", -1), -1);
}

}  // namespace
}  // namespace engine::prefs
