#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app_shell/launch/ArtPrefetch.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"

// The interface art decoded on worker threads and kept: what it decoded is what the loader then
// hands out, a missing picture does not hold it up, the launch's first pictures are in when
// LoadFirstNow returns, and going away in the middle stops the workers and lets the art go.
namespace colorwood {
namespace {

using engine::core::GameObject;
using engine::io::Resources;

class ArtPrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.width = 200;
        settings.height = 200;
        m_backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        Resources::ClearCache();
    }
    void TearDown() override { m_backend.reset(); }

    ArtPrefetch* Make() { return GameObject::Create("ArtPrefetch")->AddComponent<ArtPrefetch>(); }

    // Whether something besides the caller holds the picture at path (the loader only keeps
    // what someone holds).
    static bool HeldElsewhere(const std::string& path) {
        const auto texture = Resources::LoadTexture(path);
        return texture && texture.use_count() > 1;
    }

    // Runs frames until art is done, for at most ten seconds of real time.
    void RunUntilDone(ArtPrefetch* art) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!art->IsDone() && std::chrono::steady_clock::now() < end) {
            m_backend->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<engine::headless::HeadlessBackend> m_backend;
};

TEST_F(ArtPrefetchTest, KeepsWhatItDecodedAndSkipsAMissingPicture) {
    engine::core::LogCapture log;
    ArtPrefetch* art = Make();
    art->Load({"UI/Coin", "UI/NoSuchPicture", "UI/Panel", "UI/Lock"});
    RunUntilDone(art);
    ASSERT_TRUE(art->IsDone());
    EXPECT_EQ(art->KeptCount(), 3u);
    for (const char* path : {"UI/Coin", "UI/Panel", "UI/Lock"}) EXPECT_TRUE(HeldElsewhere(path)) << path;
    EXPECT_FALSE(HeldElsewhere("UI/Spinner"));
    EXPECT_TRUE(log.Contains("NoSuchPicture"));
    Resources::TakeFailures();
}

TEST_F(ArtPrefetchTest, TheFirstPicturesAreInWhenLoadFirstNowReturns) {
    ArtPrefetch* art = Make();
    const std::vector<std::string> paths = ArtPrefetch::AppArt();
    ASSERT_GT(paths.size(), ArtPrefetch::kLaunchArt);
    // The launch screen's pictures lead, the overlay's big panel right after them.
    EXPECT_EQ(paths[0], "UI/Logo");
    EXPECT_EQ(paths[ArtPrefetch::kLaunchArt], "UI/Panel");
    art->Load(paths);
    art->LoadFirstNow(ArtPrefetch::kLaunchArt);
    for (std::size_t i = 0; i < ArtPrefetch::kLaunchArt; ++i)
        EXPECT_TRUE(HeldElsewhere(paths[i])) << paths[i];
    RunUntilDone(art);
    EXPECT_EQ(art->KeptCount(), paths.size());
    // A second call of Load does nothing.
    art->Load({"UI/Spinner"});
    EXPECT_TRUE(art->IsDone());
}

TEST_F(ArtPrefetchTest, TheFirstOneLivesOnAndAGoneOneLetsItsArtGo) {
    ArtPrefetch* first = Make();
    m_backend->RunFrames(1);
    ASSERT_EQ(ArtPrefetch::instance.Get(), first);
    ArtPrefetch* copy = Make();
    m_backend->RunFrames(2);
    EXPECT_EQ(ArtPrefetch::instance.Get(), first);
    (void)copy;

    // Destroyed while its workers are busy: they stop, and nothing keeps the art any more.
    first->Load(ArtPrefetch::AppArt());
    engine::core::Object::Destroy(first->gameObject());
    m_backend->RunFrames(1);
    EXPECT_FALSE(ArtPrefetch::instance);
    EXPECT_FALSE(HeldElsewhere("UI/Panel"));
    EXPECT_FALSE(HeldElsewhere("MoreGames/TinyTrain"));
}

}  // namespace
}  // namespace colorwood
