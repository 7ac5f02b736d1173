#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/services/ImageManager.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/io/Resources.h"
#include "platform/io/web/WebRequest.h"
#include "platform/render/Texture2D.h"

// A catalog picture read and decoded off the main thread: the answer comes in a later frame,
// it is the same texture the catalog then keeps, a picture that cannot be read takes the
// loader's own road, and a dropped read never answers.
namespace colorwood {
namespace {

using Texture2DPtr = std::shared_ptr<engine::render::Texture2D>;

class CatalogTexture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RuntimeSettings settings;
        settings.width = 200;
        settings.height = 200;
        m_backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        engine::io::Resources::ClearCache();
        engine::io::Resources::TakeFailures();
    }
    void TearDown() override { m_backend.reset(); }

    static ImageManager::Texture Picture(const std::string& path) {
        ImageManager::Texture texture;
        texture.path = path;
        return texture;
    }

    // Runs frames until answered, for at most five seconds of real time: the worker reads in
    // real time while the frames run as fast as they can.
    void RunUntil(const bool& answered) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!answered && std::chrono::steady_clock::now() < end) {
            m_backend->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<engine::headless::HeadlessBackend> m_backend;
};

TEST_F(CatalogTexture, ComesInALaterFrameAndIsTheTextureTheCatalogKeeps) {
    const ImageManager::Texture coin = Picture("UI/Coin");
    // A copy of the entry, as a cell keeps one, shares what the entry decodes.
    const ImageManager::Texture copy = coin;
    bool answered = false;
    Texture2DPtr got;
    auto request = coin.GetAsync([&](Texture2DPtr texture) {
        answered = true;
        got = std::move(texture);
    });
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(answered);
    RunUntil(answered);
    ASSERT_TRUE(answered);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got.get(), copy.Get().get());
    EXPECT_EQ(got->width(), 128);
    EXPECT_EQ(got->name, "Coin");
    // Rows bottom first, as the loader's own texture of the same file.
    const Texture2DPtr direct = engine::io::Resources::LoadTexture("UI/Coin");
    ASSERT_NE(direct, nullptr);
    ASSERT_EQ(direct->Pixels().size(), got->Pixels().size());
    EXPECT_TRUE(std::equal(direct->Pixels().begin(), direct->Pixels().end(), got->Pixels().begin()));

    // Decoded once: the next ask answers at once, without a read.
    bool again = false;
    auto none = coin.GetAsync([&](Texture2DPtr texture) {
        again = true;
        EXPECT_EQ(texture.get(), got.get());
    });
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(again);
}

TEST_F(CatalogTexture, APictureThatIsNotThereTakesTheLoadersRoadAtOnce) {
    for (const char* path : {"UI/NoSuchPicture", "../UI/Coin", ""}) {
        SCOPED_TRACE(path);
        bool answered = false;
        auto request = Picture(path).GetAsync([&](Texture2DPtr texture) {
            answered = true;
            EXPECT_EQ(texture, nullptr);
        });
        EXPECT_EQ(request, nullptr);
        EXPECT_TRUE(answered);
    }
    // Reported as the loader reports it, so a scripted run fails on it.
    const std::vector<std::string> failures = engine::io::Resources::TakeFailures();
    EXPECT_NE(std::find(failures.begin(), failures.end(), "texture \"UI/NoSuchPicture\""),
              failures.end());
}

TEST_F(CatalogTexture, ADroppedReadNeverAnswers) {
    bool answered = false;
    auto request = Picture("UI/Panel").GetAsync([&](Texture2DPtr) { answered = true; });
    ASSERT_NE(request, nullptr);
    request.reset();
    m_backend->RunFrames(30);
    EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace colorwood
