/*
 * Checks that changes made between BeginBatch and EndBatch reach the disk together or not at all.
 * ChangeTogether makes three changes in nested batches, while FileFaults counts the renames or
 * freezes the first one. Each test then opens a second store on the same path, because the first
 * store's reads come from memory and would not show what was saved.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/io/FileFaults.h"
#include "platform/prefs/PrefStore.h"
#include "tests/platform/io/TempFolder.h"

namespace engine::prefs {
namespace {

using io::FileFaults;
using io::testing::TempFolder;

class PrefStoreBatch : public ::testing::Test {
protected:
    // Faults are shared by the process, so one left armed would reach into the next test.
    void TearDown() override { FileFaults::Disarm(); }
    // Three changes that belong together, in a batch nested in another.
    void ChangeTogether(PrefStore& store) {
        store.BeginBatch();
        store.SetInt("Score", 10);
        store.BeginBatch();
        store.SetString("UnlockedList", "0_image_7|");
        // Ending the inner batch succeeds without writing; the single write comes with the
        // outermost end.
        EXPECT_TRUE(store.EndBatch());
        store.DeleteKey("PendingSale");
        EXPECT_EQ(store.GetInt("Score"), 10) << "reads see a batch's changes at once";
        EXPECT_TRUE(store.EndBatch());
    }
    TempFolder m_folder;
    std::string m_path = m_folder / "prefs.json";
};

TEST_F(PrefStoreBatch, LandsInOneWrite) {
    PrefStore store(m_path);
    store.SetInt("Score", 30);
    store.SetString("PendingSale", "30;10;0;0;0");
    // Restarts the count, so the writes of the two setup calls above are not included in the 1
    // expected below.
    FileFaults::Disarm();
    ChangeTogether(store);
    EXPECT_EQ(FileFaults::Passed(FileFaults::Point::Rename), 1);
    PrefStore reopened(m_path);
    EXPECT_EQ(reopened.GetInt("Score"), 10);
    EXPECT_EQ(reopened.GetString("UnlockedList"), "0_image_7|");
    EXPECT_FALSE(reopened.HasKey("PendingSale"));
}

TEST_F(PrefStoreBatch, ACrashAtItsWriteLeavesNoneOfIt) {
    PrefStore store(m_path);
    store.SetInt("Score", 30);
    store.SetString("PendingSale", "30;10;0;0;0");
    // Freezing at the first rename stands in for a crash there. It is not reported as a failure,
    // since ChangeTogether still expects EndBatch to return true.
    FileFaults::Arm(FileFaults::Point::Rename, 1, FileFaults::Fault::Freeze);
    ChangeTogether(store);
    ASSERT_TRUE(FileFaults::Frozen());
    // Disarmed before reopening, so that the new store works on the real files.
    FileFaults::Disarm();
    PrefStore reopened(m_path);
    EXPECT_EQ(reopened.GetInt("Score"), 30);
    EXPECT_FALSE(reopened.HasKey("UnlockedList"));
    EXPECT_TRUE(reopened.HasKey("PendingSale"));
}

TEST_F(PrefStoreBatch, AnEndWithoutABeginIsRefused) {
    PrefStore store(m_path);
    core::LogCapture capture;
    EXPECT_FALSE(store.EndBatch());
    EXPECT_TRUE(capture.Contains("a batch ended that was never begun"));
    store.SetInt("Score", 4);
    EXPECT_EQ(PrefStore(m_path).GetInt("Score"), 4) << "changes are written at once again";
}

}  // namespace
}  // namespace engine::prefs
