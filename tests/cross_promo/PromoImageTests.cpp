/*
 * Follows an icon request from a tile's coroutine to its single answer, using a local HTTPS host
 * shared by the suite. Each test picks one of the host's folders with ContentHost::Set, or none,
 * before it starts a tile, then runs frames until the callback has filled a Shown. Outcome,
 * texture size, cache files and the growth of the host's request log together tell which source
 * answered. Each test has its own data folder, so no cached icon carries over.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "cross_promo/ContentHost.h"
#include "cross_promo/PromoImage.h"
#include "cross_promo/TracingUtilities.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/PngCodec.h"
#include "platform/io/web/WebRequests.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/io/web/HttpsContentHost.h"

// A tile's road to its icon (cache, built-in icons, download, plain picture) against the HTTPS
// test host: what the tile is shown, what the cache holds, what the host was asked.
namespace colorwood {
namespace {

using engine::io::testing::HttpsContentHost;
using Outcome = PromoImage::Outcome;

// An empty component that owns the coroutine, so that destroying its object ends the request as it
// would for a real tile.
class Tile : public engine::core::Component {};

// calls counts the answers: 0 while the request is open, and 1 once it has ended, whatever the
// outcome.
struct Shown {
    std::shared_ptr<engine::render::Texture2D> texture;
    Outcome outcome = Outcome::Plain;
    int calls = 0;
};

class PromoImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_host = new HttpsContentHost(); }
    static void TearDownTestSuite() {
        delete s_host;
        s_host = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running against a host that did not start.
        ASSERT_TRUE(s_host->Ready());
        // Process id and test name keep test runs at the same time out of each other's folders.
        m_dir = std::filesystem::temp_directory_path() /
                ("colorwood-icons-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that was cut off may have left a folder of the same name, with icons in
        // its cache.
        std::filesystem::remove_all(m_dir);
        engine::RuntimeSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.dataDir = m_dir.string();
        m_backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        // The host's certificate is signed by its own test authority, which the web layer must
        // know before the first request.
        engine::io::WebRequests::SetCertificateAuthorityFile(s_host->CertificateAuthorityFile());
    }
    void TearDown() override {
        // The scene goes first, so no coroutine is left to start a request when the web layer
        // shuts down. Host and certificate file are static settings and are reset for the next
        // test; the folder goes last, when nothing writes to it any more.
        m_backend.reset();
        engine::io::WebRequests::Shutdown();
        engine::io::WebRequests::SetCertificateAuthorityFile("");
        ContentHost::Reset();
        std::filesystem::remove_all(m_dir);
    }

    // Starts the road to fileName's icon on a new tile; the result lands in *shown.
    Tile* Start(const std::string& fileName, const std::string& package,
                const std::shared_ptr<Shown>& shown) {
        auto* tile = engine::core::GameObject::Create("Tile")->AddComponent<Tile>();
        // The callback holds the result weakly: an answer that comes after the test has let go of
        // its Shown is dropped instead of written.
        std::weak_ptr<Shown> into = shown;
        tile->StartCoroutine(PromoImage::GetPromoImage(
            fileName, package, [into](std::shared_ptr<engine::render::Texture2D> t, Outcome o) {
                if (auto s = into.lock()) {
                    s->texture = std::move(t);
                    s->outcome = o;
                    ++s->calls;
                }
            }));
        return tile;
    }

    // Runs frames until shown has an answer or maxSeconds of real time passed.
    bool RunUntilShown(const Shown& shown, double maxSeconds = 20.0) {
        // The limit is in real time because the host answers in real time, while headless frames
        // can run much faster.
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (shown.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            m_backend->RunFrames(1);
            // The pause gives the download time to proceed instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return shown.calls > 0;
    }

    std::size_t Requests() const { return s_host->RequestLog().size(); }

    static HttpsContentHost* s_host;
    std::filesystem::path m_dir;
    std::unique_ptr<engine::headless::HeadlessBackend> m_backend;
    engine::core::LogCapture m_log;
};

HttpsContentHost* PromoImageTest::s_host = nullptr;

TEST_F(PromoImageTest, ADownloadedIconIsCachedAndTheCacheAnswersNextTime) {
    ContentHost::Set(s_host->Base("good"));
    auto first = std::make_shared<Shown>();
    Start("3.png", "org.example.zoo", first);
    ASSERT_TRUE(RunUntilShown(*first));
    EXPECT_EQ(first->outcome, Outcome::Icon);
    ASSERT_NE(first->texture, nullptr);
    EXPECT_EQ(first->texture->width(), 64);
    EXPECT_TRUE(m_log.Contains("Download Cross Promo"));
    ASSERT_TRUE(TracingUtilities::Exist("3.png"));
    auto cached = engine::io::File::ReadAllBytes(TracingUtilities::CachedPath("3.png"));
    // Decoding the stored bytes proves that the cache holds a whole PNG within the icon limits,
    // not just a file of that name.
    ASSERT_TRUE(cached && engine::io::PngCodec::Decode(*cached, engine::io::kIconPixels).has_value());

    // The host serves the whole suite, so the test compares request counts with this reading
    // instead of with zero.
    const std::size_t asked = Requests();
    auto second = std::make_shared<Shown>();
    Start("3.png", "org.example.zoo", second);
    ASSERT_TRUE(RunUntilShown(*second));
    EXPECT_EQ(second->outcome, Outcome::Icon);
    EXPECT_EQ(second->texture->GetPixel32(10, 10), first->texture->GetPixel32(10, 10));
    EXPECT_EQ(Requests(), asked);

    // A cached file gone bad is removed and fetched again.
    ASSERT_TRUE(engine::io::File::WriteAllText(TracingUtilities::CachedPath("3.png"), "junk"));
    auto third = std::make_shared<Shown>();
    Start("3.png", "org.example.zoo", third);
    ASSERT_TRUE(RunUntilShown(*third));
    EXPECT_EQ(third->outcome, Outcome::Icon);
    EXPECT_EQ(Requests(), asked + 1);
    EXPECT_TRUE(m_log.Contains("removed"));
}

TEST_F(PromoImageTest, AnIconThatIsNoIconShowsThePlainPictureAndIsNotKept) {
    ContentHost::Set(s_host->Base("icons-broken"));
    for (const char* file : {"3.png", "5.png", "7.png", "8.png", "404.png"}) {
        SCOPED_TRACE(file);
        auto shown = std::make_shared<Shown>();
        Start(file, "org.example.zoo", shown);
        ASSERT_TRUE(RunUntilShown(*shown));
        EXPECT_EQ(shown->outcome, Outcome::Plain);
        ASSERT_NE(shown->texture, nullptr);
        EXPECT_FALSE(TracingUtilities::Exist(file));
        // A failed icon must still answer, and only once.
        EXPECT_EQ(shown->calls, 1);
    }
    // The folder name has a space, which must reach the host as %20.
    for (const std::string& line : s_host->RequestLog())
        EXPECT_NE(line.find("/Content/Cross%20Promo/"), std::string::npos) << line;
}

TEST_F(PromoImageTest, WithoutAHostTheBuiltInIconsAndThePlainPictureAnswerAtOnce) {
    const std::size_t asked = Requests();
    auto builtIn = std::make_shared<Shown>();
    Start("3.png", "org.colorwood.tinytrain", builtIn);
    // Two seconds instead of the usual twenty: without a host there is no download to wait for.
    ASSERT_TRUE(RunUntilShown(*builtIn, 2));
    EXPECT_EQ(builtIn->outcome, Outcome::Icon);
    ASSERT_NE(builtIn->texture, nullptr);
    // The built-in icon is 256 wide and the host's is 64, so the width shows where the picture
    // came from.
    EXPECT_EQ(builtIn->texture->width(), 256);
    // The same id for another app is not ours to draw.
    auto other = std::make_shared<Shown>();
    // The file name is the same as above and only the package differs, so the package takes part
    // in the choice of a built-in icon.
    Start("3.png", "org.example.zoo", other);
    ASSERT_TRUE(RunUntilShown(*other, 2));
    EXPECT_EQ(other->outcome, Outcome::Plain);
    EXPECT_EQ(Requests(), asked);
    EXPECT_FALSE(m_log.Contains("Download Cross Promo"));
}

TEST_F(PromoImageTest, AStalledHostEndsInThePlainPictureAndAGoneTileCancelsItsRequest) {
    ContentHost::Set(s_host->Base("icons-stalled"));
    auto start = std::chrono::steady_clock::now();
    auto stalled = std::make_shared<Shown>();
    Start("3.png", "org.example.zoo", stalled);
    // The wait must outlast the download limit, or the loop would give up before the road does.
    ASSERT_TRUE(RunUntilShown(*stalled, PromoImage::kDownloadSeconds + 10));
    EXPECT_EQ(stalled->outcome, Outcome::Plain);
    // Half a second of tolerance; an earlier answer would mean that the request failed for another
    // reason than the time limit.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              PromoImage::kDownloadSeconds - 0.5);

    auto gone = std::make_shared<Shown>();
    Tile* tile = Start("5.png", "org.example.zoo", gone);
    // Thirty frames with 5 ms pauses take at least 150 ms: long enough for the request to be under
    // way, far too short for it to time out.
    for (int i = 0; i < 30; ++i) {
        m_backend->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Exactly one pending request also shows that the timed-out one above is no longer held.
    EXPECT_EQ(engine::io::WebRequests::PendingCount(), 1u);
    engine::core::Object::Destroy(tile->gameObject());
    // The destruction and the cancelling that follows from it get two frames to take effect.
    m_backend->RunFrames(2);
    EXPECT_EQ(engine::io::WebRequests::PendingCount(), 0u);
    // A cancelled road never calls back, not even with the plain picture.
    EXPECT_EQ(gone->calls, 0);
}

}  // namespace
}  // namespace colorwood
