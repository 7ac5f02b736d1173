/*
 * Stores single-color pictures through an ArtworkWriter and checks the result on disk. The fixture
 * points the storage root at its own temporary folder, and the tests start a store, wait for it or
 * let the writer go out of scope, then read the page back through TextureStore. Reading back comes
 * only after that, since the store may still be running before it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "coloring_book/ArtworkWriter.h"
#include "coloring_book/TextureStore.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/io/TempFolder.h"

namespace colorwood {
namespace {

using engine::core::Color32;
using engine::render::Texture2D;

class ArtworkWriterTest : public ::testing::Test {
protected:
    // The folder member is built before SetUp and destroyed after TearDown, so the root never
    // points at a deleted folder.
    void SetUp() override { engine::io::Paths::SetRoot(folder.Path()); }
    void TearDown() override { engine::io::Paths::SetRoot(""); }

    static std::shared_ptr<const Texture2D> Picture(Color32 color) {
        auto t = std::make_shared<Texture2D>(40, 30);
        t->Fill(color);
        return t;
    }
    // The stored picture, read back as the page would open it.
    static Color32 StoredColor() {
        Texture2D page(40, 30);
        // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failed
        // load the pixel below means nothing.
        EXPECT_EQ(TextureStore::LoadPicture(3, 4, page), TextureStore::LoadResult::Loaded);
        // The middle of the 40 x 30 page; one pixel is enough because Fill gives them all one
        // color.
        return page.GetPixel32(20, 15);
    }

    engine::io::testing::TempFolder folder;
};

TEST_F(ArtworkWriterTest, StoresBothFilesOnItsThreadAndWaitGivesTheResult) {
    ArtworkWriter writer;
    EXPECT_TRUE(writer.Finished()) << "nothing under way";
    EXPECT_TRUE(writer.Wait());
    writer.Start(3, 4, Picture({10, 200, 30, 255}));
    EXPECT_TRUE(writer.Started());
    const auto finished = writer.FinishedCheck();
    EXPECT_TRUE(writer.Wait());
    EXPECT_TRUE(finished()) << "the check turns true with the store";
    EXPECT_FALSE(writer.Started());
    EXPECT_TRUE(engine::io::File::Exists(TextureStore::DisplayPath(3, 4)));
    EXPECT_EQ(StoredColor(), (Color32{10, 200, 30, 255}));
}

TEST_F(ArtworkWriterTest, ASecondStoreWaitsForTheFirstAndTheLastPictureStays) {
    ArtworkWriter writer;
    writer.Start(3, 4, Picture({255, 0, 0, 255}));
    // No Wait in between, so this call can meet the first store still under way.
    writer.Start(3, 4, Picture({0, 0, 255, 255}));
    EXPECT_TRUE(writer.Wait());
    EXPECT_EQ(StoredColor(), (Color32{0, 0, 255, 255}));
}

TEST_F(ArtworkWriterTest, GoingAwayFinishesTheStoreAndTheCheckOutlivesTheWriter) {
    std::function<bool()> finished;
    {
        ArtworkWriter writer;
        writer.Start(3, 4, Picture({0, 128, 0, 255}));
        finished = writer.FinishedCheck();
    }
    // The writer is destroyed by now, so the check must not depend on it being alive.
    EXPECT_TRUE(finished());
    EXPECT_EQ(StoredColor(), (Color32{0, 128, 0, 255}));
}

TEST_F(ArtworkWriterTest, AFailedStoreIsReportedByWait) {
    ArtworkWriter writer;
    writer.Start(3, 4, nullptr);
    EXPECT_FALSE(writer.Wait());
    EXPECT_FALSE(engine::io::File::Exists(TextureStore::ImagePath(3, 4)));
}

}  // namespace
}  // namespace colorwood
