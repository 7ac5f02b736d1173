/*
 * Tests how the launch settles on a cross-promotion feed. The version file is asked for first; the
 * feed is downloaded only when that version differs from the stored one, and otherwise the cached
 * feed is used. When the version can't be had the built-in feed is taken, and when only the feed
 * fails the cached one is kept if there is one. A test prepares the stored state, calls Check with
 * one of the host's cases, then compares Globale::crossPromoFeed, Prefs, the cache and the
 * requests. Globale::crossPromoFeed must be empty before each Check, because a value in it is what
 * ends the wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app_shell/keys/PrefKeys.h"
#include "app_shell/launch/SplashManager.h"
#include "app_shell/services/CrossPromoFeed.h"
#include "app_shell/services/Globale.h"
#include "cross_promo/ContentHost.h"
#include "cross_promo/CrossPromoData.h"
#include "cross_promo/TracingUtilities.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Directory.h"
#include "platform/io/File.h"
#include "platform/io/web/WebRequests.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/io/web/HttpsContentHost.h"

// The launch's version check and feed download (SplashManager) against a real HTTPS host on
// 127.0.0.1, one row of the host's table per case: the feed the run ends with, the stored
// version, the cached feed and icons, and the requests the host saw.
namespace colorwood {
namespace {

using engine::io::File;
using engine::io::testing::HttpsContentHost;
using engine::prefs::Prefs;
using Server = HttpsContentHost::Server;

// Entries are id|package, separated by semicolons. The last one is the app itself, which OtherApps
// is told to leave out by package name.
constexpr const char* kGoodFeed =
    "3|org.colorwood.bubblegarden;5|org.colorwood.starpuzzle;9|org.colorwood.app;";
constexpr const char* kOldFeed = "7|org.colorwood.oldgame";

// Runs the check's routine on a component of its own, as the launch does.
class Runner : public engine::core::Component {};

// One HTTPS host serves the whole suite, while each test has its own data folder and backend, so
// stored versions and caches don't pass from one test to the next.
class CrossPromoLaunch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_host = new HttpsContentHost(); }
    static void TearDownTestSuite() {
        delete s_host;
        s_host = nullptr;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no case runs without a
        // working host.
        ASSERT_TRUE(s_host->Ready());
        // The process id and the test's name keep runs that happen at the same time out of each
        // other's folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("colorwood-promo-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by a run that was cut short is
        // removed first.
        std::filesystem::remove_all(m_dir);
        Globale::Reset();
        engine::RuntimeSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.dataDir = m_dir.string();
        m_backend = std::make_unique<engine::headless::HeadlessBackend>(settings);
        // The host's certificate comes from its own authority, which the client has to be told
        // about before the first request.
        engine::io::WebRequests::SetCertificateAuthorityFile(s_host->CertificateAuthorityFile());
    }
    void TearDown() override {
        // The backend goes first, while the data folder it was given still exists.
        m_backend.reset();
        engine::io::WebRequests::Shutdown();
        // The authority, the content host and Globale are set for the whole process and would
        // otherwise reach into later tests.
        engine::io::WebRequests::SetCertificateAuthorityFile("");
        ContentHost::Reset();
        Globale::Reset();
        std::filesystem::remove_all(m_dir);
    }

    // A launch before this one left version 1.5, kOldFeed and one cached icon.
    void LeaveAnEarlierLaunch() {
        // 1.5 is exact in binary, so the tests can compare the stored float with plain equality.
        Prefs::SetFloat(PrefKeys::VersionCrossPromo, 1.5f);
        ASSERT_TRUE(CrossPromoData::WriteCachedFeed(kOldFeed));
        // Three bytes are no real picture, but the tests only ask whether the file exists.
        const std::uint8_t icon[] = {1, 2, 3};
        ASSERT_TRUE(TracingUtilities::CreateCasheFile("7.png", icon));
    }

    // Runs the version check against the case's base address until it has set the feed (at
    // most 20 s of real time). Returns the requests the host saw meanwhile.
    std::vector<std::string> Check(const std::string& base) {
        // The log runs on for the whole suite, so the entries before this call are counted and
        // left out of the result.
        const std::size_t before = s_host->RequestLog().size();
        ContentHost::Set(base);
        // The launch's own sequence stays out of this: its object is inactive, and the check
        // runs on a component of its own.
        auto* launch = engine::core::GameObject::Create("Launch");
        // Made inactive before the component is added, so that its own start-up has no moment to
        // begin.
        launch->SetActive(false);
        auto* splash = launch->AddComponent<SplashManager>();
        auto* runner = engine::core::GameObject::Create("Runner")->AddComponent<Runner>();
        runner->StartCoroutine(splash->CheckCrossPromoVersion());
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Ends as soon as a feed is set. A value left by an earlier check would end it before the
        // first frame, which is why callers reset it.
        while (!Globale::crossPromoFeed && std::chrono::steady_clock::now() < deadline) {
            m_backend->RunFrames(1);
            // The host answers in real time, so frames alone would spin without giving it a
            // chance.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(Globale::crossPromoFeed.has_value()) << "the check never ended";
        std::vector<std::string> log = s_host->RequestLog();
        return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(before),
                                        log.end());
    }

    static std::optional<std::string> CachedFeed() {
        return File::ReadAllText(CrossPromoData::CachedFeedPath());
    }

    static HttpsContentHost* s_host;
    std::filesystem::path m_dir;
    std::unique_ptr<engine::headless::HeadlessBackend> m_backend;
    // Captures for the whole test, so its lines add up over all rows of a loop.
    engine::core::LogCapture m_log;
};

HttpsContentHost* CrossPromoLaunch::s_host = nullptr;

// Every request of a case stays inside the case's content folder.
void ExpectInsideTheFolder(const std::vector<std::string>& requests, const std::string& caseName) {
    for (const std::string& line : requests) {
        // A log line reads like "good /good/Content/Cross%20Promo/version.txt". The space and
        // slash in front of the case name tie the match to the start of the path.
        EXPECT_NE(line.find(" /" + caseName + "/Content/Cross%20Promo/"), std::string::npos)
            << line;
    }
}

TEST_F(CrossPromoLaunch, ANewVersionDownloadsTheFeedAndEmptiesTheIconCache) {
    for (const char* caseName : {"version-2", "version-spaced", "version-to-https"}) {
        SCOPED_TRACE(caseName);
        // Repeated for each row, because a successful row stores version 2.0 and empties the icon
        // cache.
        LeaveAnEarlierLaunch();
        Globale::crossPromoFeed.reset();
        auto requests = Check(s_host->Base(caseName));
        EXPECT_EQ(Globale::crossPromoFeed, kGoodFeed);
        EXPECT_EQ(CachedFeed(), kGoodFeed);
        EXPECT_EQ(Prefs::GetFloat(PrefKeys::VersionCrossPromo), 2.0f);
        EXPECT_FALSE(TracingUtilities::Exist("7.png"));
        EXPECT_TRUE(m_log.Contains("Download Cross Promo Data"));
        // The redirect case asks a second folder of the same host for its version.
        EXPECT_GE(requests.size(), 2u);
        for (const std::string& line : requests)
            EXPECT_NE(line.find("/Content/Cross%20Promo/"), std::string::npos) << line;
    }
}

TEST_F(CrossPromoLaunch, AnUnchangedVersionKeepsTheCachedFeedAndIcons) {
    LeaveAnEarlierLaunch();
    auto requests = Check(s_host->Base("good"));
    EXPECT_EQ(Globale::crossPromoFeed, kOldFeed);
    EXPECT_TRUE(TracingUtilities::Exist("7.png"));
    EXPECT_FALSE(m_log.Contains("Download Cross Promo Data"));
    // The version file is the only request: an unchanged version must not lead to the feed.
    EXPECT_EQ(requests, std::vector<std::string>{"good /good/Content/Cross%20Promo/version.txt"});

    // The stored version survives a relaunch as it was: still no download.
    Globale::crossPromoFeed.reset();
    requests = Check(s_host->Base("good"));
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(Globale::crossPromoFeed, kOldFeed);
}

TEST_F(CrossPromoLaunch, AVersionThatCannotBeHadGivesTheBuiltInFeedAndTouchesNothing) {
    LeaveAnEarlierLaunch();
    struct Case {
        const char* caseName;
        Server server;
    };
    const Case cases[] = {
        {"version-comma", Server::Good},   {"version-abc", Server::Good},
        {"version-empty", Server::Good},   {"version-nan", Server::Good},
        {"version-huge", Server::Good},    {"version-404", Server::Good},
        {"version-500", Server::Good},     {"version-html", Server::Good},
        {"version-big", Server::Good},     {"version-to-http", Server::Good},
        {"version-to-file", Server::Good}, {"version-stalled", Server::Good},
        {"version-trickle", Server::Good}, {"version-2", Server::Rogue},
        {"version-2", Server::WrongName},
    };
    // The earlier launch is set up once before the loop, and no row may change it, so each row
    // also checks what the rows before it left. The case version-2 succeeds on the good server, so
    // its last two rows fail only because of the server.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caseName) + " on server " +
                     std::to_string(static_cast<int>(c.server)));
        Globale::crossPromoFeed.reset();
        auto start = std::chrono::steady_clock::now();
        auto requests = Check(s_host->Base(c.caseName, c.server));
        // The built-in feed is used although a cached one exists; the cached feed is for a version
        // that was read.
        EXPECT_EQ(Globale::crossPromoFeed, CrossPromoData::kFallbackFeed);
        EXPECT_EQ(Prefs::GetFloat(PrefKeys::VersionCrossPromo), 1.5f);
        EXPECT_EQ(CachedFeed(), kOldFeed);
        EXPECT_TRUE(TracingUtilities::Exist("7.png"));
        // Within the launch's 3 s, with a little room for a loaded machine.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  6.0);
        ExpectInsideTheFolder(requests, c.caseName);
        // The first word of a log line names the server that was asked, so none may show that the
        // plain one was reached.
        for (const std::string& line : requests) EXPECT_FALSE(line.starts_with("plain"));
    }
    // Asked once after the loop, this covers every row, since the capture spans the whole test.
    EXPECT_FALSE(m_log.Contains("Download Cross Promo Data"));
}

TEST_F(CrossPromoLaunch, AFeedThatCannotBeHadKeepsTheCacheAndAsksAgainNextTime) {
    for (const char* caseName :
         {"feed-html", "feed-binary", "feed-big", "feed-404", "feed-500", "feed-stalled"}) {
        SCOPED_TRACE(caseName);
        // A failed feed removes the stored version, so it has to be put back before the next row.
        LeaveAnEarlierLaunch();
        Globale::crossPromoFeed.reset();
        auto requests = Check(s_host->Base(caseName));
        EXPECT_EQ(Globale::crossPromoFeed, kOldFeed);
        EXPECT_EQ(CachedFeed(), kOldFeed);
        // Without a stored version the next launch can't take the version for unchanged, and so it
        // asks for the feed again.
        EXPECT_FALSE(Prefs::HasKey(PrefKeys::VersionCrossPromo));
        EXPECT_TRUE(TracingUtilities::Exist("7.png"));
        // One request for the version and one for the feed: a failure isn't tried again within the
        // same launch.
        EXPECT_EQ(requests.size(), 2u);
        ExpectInsideTheFolder(requests, caseName);
    }
    // Without a cached feed the built-in one stands in.
    ASSERT_TRUE(File::Delete(CrossPromoData::CachedFeedPath()));
    Globale::crossPromoFeed.reset();
    // The loop left no stored version and the cache has just been deleted, so only the built-in
    // feed remains.
    Check(s_host->Base("feed-404"));
    EXPECT_EQ(Globale::crossPromoFeed, CrossPromoData::kFallbackFeed);
}

TEST_F(CrossPromoLaunch, AHostileFeedGivesOnlyItsPlainEntries) {
    Check(s_host->Base("feed-hostile"));
    const auto apps = CrossPromoFeed::OtherApps(*Globale::crossPromoFeed, "org.colorwood.app");
    // Stops the test here if the count is wrong, since the next lines index the first entry.
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].id, "5");
    EXPECT_EQ(apps[0].packageId, "org.colorwood.starpuzzle");
    // The new version is stored although most of the feed was unusable: bad entries don't make the
    // download a failure.
    EXPECT_EQ(Prefs::GetFloat(PrefKeys::VersionCrossPromo), 3.0f);

    Globale::crossPromoFeed.reset();
    Check(s_host->Base("feed-many"));
    const auto many = CrossPromoFeed::OtherApps(*Globale::crossPromoFeed, "org.colorwood.app");
    // The list is cut at kMaxEntries, and the first id being "0" shows that the front of the feed
    // is what stays.
    EXPECT_EQ(many.size(), CrossPromoFeed::kMaxEntries);
    EXPECT_EQ(many.front().id, "0");
}

TEST_F(CrossPromoLaunch, WithoutAHostNothingIsAsked) {
    for (const char* base : {"", "http://127.0.0.1:1/plain"}) {
        SCOPED_TRACE(base);
        const std::size_t before = s_host->RequestLog().size();
        Globale::crossPromoFeed.reset();
        // A plain http address is turned down before a request is made, so the built-in feed comes
        // without network traffic.
        Check(base);
        EXPECT_EQ(Globale::crossPromoFeed, CrossPromoData::kFallbackFeed);
        EXPECT_EQ(s_host->RequestLog().size(), before);
        // The host's log can't show a request sent to another port, so the pending count is
        // checked as well.
        EXPECT_EQ(engine::io::WebRequests::PendingCount(), 0u);
    }
}

}  // namespace
}  // namespace colorwood
