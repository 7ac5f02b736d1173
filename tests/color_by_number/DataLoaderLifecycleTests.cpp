/*
 * Checks how a load behaves over its lifetime, with Start setting a worker thread going and Check
 * or Wait on the test thread collecting the outcome. Complete is reported once, after which the
 * loader answers InProgress again but keeps its data, while an error is reported on each later
 * check. A cancelled load also ends as Complete, holding the shapes parsed up to then. Levels from
 * MakeLevel are turned into bytes by LevelWriter and compared with what the loader hands over.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "color_by_number/DataLoader.h"
#include "color_by_number/LevelWriter.h"
#include "platform/core/Log.h"
#include "tests/color_by_number/LevelFixtures.h"

namespace {

using colorwood::bynumber::DataLoader;
using colorwood::bynumber::LevelWriter;
using colorwood::bynumber::ShapesData;
using colorwood::bynumber::testing::LoadNow;
using colorwood::bynumber::testing::MakeLevel;
using engine::core::Log;
using engine::core::LogCapture;
using LoadResult = DataLoader::LoadResult;
using Bytes = std::vector<std::uint8_t>;

class DataLoaderLifecycle : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }

    // Polls once per "frame" as the board does, until the result is no longer InProgress.
    // The generous limit only keeps a broken loader from hanging the suite.
    static LoadResult PollUntilDone(DataLoader& loader) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        LoadResult result = loader.Check();
        while (result == LoadResult::InProgress && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
            result = loader.Check();
        }
        // After a timeout this is still InProgress, so the caller's comparison with Complete
        // fails.
        return result;
    }

    // Each shape of got is the shape of the same position in want.
    static void ExpectPrefixOf(const ShapesData& got, const ShapesData& want) {
        // A fatal failure leaves only this helper, which is enough to keep the loop from indexing
        // past the end of want.
        ASSERT_LE(got.shapes.size(), want.shapes.size());
        for (std::size_t k = 0; k < got.shapes.size(); ++k) {
            EXPECT_TRUE(got.shapes[k] == want.shapes[k]) << "shape " << k;
        }
    }
};

TEST_F(DataLoaderLifecycle, CheckBeforeStartIsInProgress) {
    LogCapture capture;
    DataLoader loader;
    EXPECT_EQ(loader.Check(), LoadResult::InProgress);
    EXPECT_EQ(loader.Check(), LoadResult::InProgress);
    EXPECT_TRUE(loader.shData() == ShapesData{});
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(DataLoaderLifecycle, StartWithoutBytesLogsAndStaysInProgress) {
    LogCapture capture;
    DataLoader loader;
    loader.Start(std::nullopt);
    EXPECT_EQ(capture.Count("Error loading btyes"), 1u);
    // With no worker running, Wait must return at once instead of blocking.
    EXPECT_EQ(loader.Wait(), LoadResult::InProgress);
    EXPECT_EQ(loader.Check(), LoadResult::InProgress);
    // A null pointer must end like nullopt: one more log line and no load to wait for.
    loader.Start(std::shared_ptr<const Bytes>());
    EXPECT_EQ(capture.Count("Error loading btyes"), 2u);
    EXPECT_EQ(loader.Check(), LoadResult::InProgress);
}

TEST_F(DataLoaderLifecycle, PolledLoadCompletesOnceThenTheWorkerIsGone) {
    const ShapesData level = MakeLevel(21, 6, 300, 20);
    auto bytes = std::make_shared<const Bytes>(LevelWriter::Write(level));
    DataLoader loader;
    loader.Start(bytes);
    ASSERT_EQ(PollUntilDone(loader), LoadResult::Complete);
    EXPECT_TRUE(loader.shData() == level);
    // The worker was dropped with its hold on the file; only the loader keeps the bytes.
    EXPECT_EQ(bytes.use_count(), 2);
    // The one Complete has been used up, so a caller must act on it the first time it is seen.
    EXPECT_EQ(loader.Check(), LoadResult::InProgress);
    EXPECT_TRUE(loader.shData() == level) << "later polls keep the data";
}

TEST_F(DataLoaderLifecycle, StartResetsTheDataToAnEmptyRecord) {
    DataLoader loader;
    // A level is loaded first so that the reset below has something to clear.
    ASSERT_EQ(LoadNow(loader, LevelWriter::Write(MakeLevel(1, 2, 5, 4))), LoadResult::Complete);
    ASSERT_FALSE(loader.shData().shapes.empty());
    loader.Start(std::nullopt);
    EXPECT_TRUE(loader.shData() == ShapesData{});
}

TEST_F(DataLoaderLifecycle, SecondStartReplacesARunningLoad) {
    const ShapesData big = MakeLevel(4, 8, 20000, 30);
    const ShapesData small = MakeLevel(5, 2, 3, 4);
    DataLoader loader;
    // With 20000 shapes this load is probably still running when the next Start arrives; the
    // 3-shape level must win either way.
    loader.Start(LevelWriter::Write(big));
    loader.Start(LevelWriter::Write(small));
    ASSERT_EQ(loader.Wait(), LoadResult::Complete);
    EXPECT_TRUE(loader.shData() == small);
}

TEST_F(DataLoaderLifecycle, CancelMidLoadHandsOverTheShapesParsedSoFar) {
    const ShapesData level = MakeLevel(8, 4, 50, 10);
    DataLoader loader;
    // Atomic because the callback runs on the worker while the test thread reads the count.
    std::atomic<int> calls{0};
    // Cancel from inside the load, after the third shape: the stop is seen before the fourth.
    loader.OnShapeParsed = [&](int shapesParsed) {
        ++calls;
        // This call is made on the worker's own thread, so it must not wait for that worker to
        // end: the thread would be waiting for itself.
        if (shapesParsed == 3) loader.Cancel();
    };
    loader.Start(LevelWriter::Write(level));
    ASSERT_EQ(PollUntilDone(loader), LoadResult::Complete);
    EXPECT_EQ(calls.load(), 3);
    const ShapesData& data = loader.shData();
    EXPECT_EQ(data.imageWidth, level.imageWidth);
    EXPECT_EQ(data.colors, level.colors);
    ASSERT_EQ(data.shapes.size(), 3u);
    ExpectPrefixOf(data, level);
}

TEST_F(DataLoaderLifecycle, CancelFromTheMainThreadEndsWithWholeShapesOnly) {
    const ShapesData level = MakeLevel(9, 4, 20000, 30);
    LogCapture capture;
    DataLoader loader;
    loader.Start(LevelWriter::Write(level));
    // The check below is made once, without polling, so the load must already have an outcome to
    // report after this call.
    loader.Cancel();
    // However far the worker got, a cancelled load is never an error and never half a shape.
    ASSERT_EQ(loader.Check(), LoadResult::Complete);
    ExpectPrefixOf(loader.shData(), level);
    EXPECT_EQ(capture.Count("Error message: "), 0u);
}

TEST_F(DataLoaderLifecycle, CancelWithoutALoadOrAfterCompletionChangesNothing) {
    const ShapesData level = MakeLevel(10, 2, 4, 4);
    DataLoader loader;
    loader.Cancel();
    EXPECT_EQ(loader.Check(), LoadResult::InProgress);
    ASSERT_EQ(LoadNow(loader, LevelWriter::Write(level)), LoadResult::Complete);
    loader.Cancel();
    // LoadNow already took the Complete, and the late Cancel must not bring it back.
    EXPECT_EQ(loader.Check(), LoadResult::InProgress);
    EXPECT_TRUE(loader.shData() == level);
}

TEST_F(DataLoaderLifecycle, CancelAfterAFailureKeepsReportingTheError) {
    LogCapture capture;
    DataLoader loader;
    // Two bytes cannot hold even the first 4-byte field, so the load fails at once.
    ASSERT_EQ(LoadNow(loader, Bytes{0, 0}), LoadResult::Error);
    loader.Cancel();
    EXPECT_EQ(loader.Check(), LoadResult::Error);
    // One line comes from LoadNow and one from the check after Cancel.
    EXPECT_EQ(capture.Count("Error message: "), 2u);
}

TEST_F(DataLoaderLifecycle, DestroyingALoaderMidLoadEndsItsThreadAndReleasesTheFile) {
    auto bytes = std::make_shared<const Bytes>(LevelWriter::Write(MakeLevel(12, 4, 20000, 30)));
    std::atomic<int> parsed{0};
    {
        // The inner scope destroys the loader while its worker is probably still busy: the loop
        // below waits for the first parsed shape, and 20000 are to come. The counter and the bytes
        // are declared outside it because the worker uses them until it has ended.
        DataLoader loader;
        loader.OnShapeParsed = [&](int shapesParsed) { parsed = shapesParsed; };
        loader.Start(bytes);
        while (parsed.load() == 0) std::this_thread::yield();
    }
    // The worker, joined and deleted, no longer holds the file.
    EXPECT_EQ(bytes.use_count(), 1);
}

TEST_F(DataLoaderLifecycle, ManyLoadersAtOnceEachGetTheirOwnLevel) {
    std::vector<ShapesData> levels;
    std::vector<std::unique_ptr<DataLoader>> loaders;
    for (std::uint32_t k = 0; k < 8; ++k) {
        // Shape counts run from 200 to 207, so a loader that handed over another one's level could
        // not compare equal.
        levels.push_back(MakeLevel(100 + k, 3, 200 + static_cast<int>(k), 12));
        // Held by pointer so that growth of the vector leaves the loaders in place while their
        // workers run.
        loaders.push_back(std::make_unique<DataLoader>());
        loaders.back()->Start(LevelWriter::Write(levels.back()));
    }
    for (std::size_t k = 0; k < loaders.size(); ++k) {
        ASSERT_EQ(PollUntilDone(*loaders[k]), LoadResult::Complete);
        EXPECT_TRUE(loaders[k]->shData() == levels[k]) << "loader " << k;
    }
}

}  // namespace
