/*
 * Exercises link opening, the platform override, the quit request and the permission records, all
 * held in static, process-wide state. PluginTest resets that state before and after each fixture
 * test, so a test may set an opener or a platform and simply leave it. The link tests compare two
 * lists: what OpenedUrls() recorded, and what reached the fixture's handed vector through
 * RecordingOpener, because a link can be accepted without being handed on. The quit test uses
 * plain TEST and so gets none of this resetting.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/plugins/Application.h"
#include "platform/plugins/Permission.h"
#include "tests/platform/plugins/PluginTestSupport.h"

namespace engine::plugins {
namespace {

using testing::PluginTest;

class ApplicationTest : public PluginTest {};

TEST_F(ApplicationTest, IdentityIsTheAppsOwn) {
    EXPECT_EQ(Application::identifier(), "org.colorwood.app");
    EXPECT_EQ(Application::productName(), "Colorwood");
    EXPECT_EQ(Application::version(), "0.1");
}

TEST_F(ApplicationTest, PlatformIsDesktopUntilOverriddenAndBackAfterReset) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
    EXPECT_FALSE(Application::isMobilePlatform());
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    // Web is neither the desktop nor mobile, so isMobilePlatform() cannot be reduced to "not
    // Desktop".
    Application::SetPlatform(RuntimePlatform::Web);
    EXPECT_FALSE(Application::isMobilePlatform());
    // An empty optional removes the override instead of naming a platform; ResetAll() uses the
    // same call.
    Application::SetPlatform(std::nullopt);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Desktop);
}

// The two flags are separate because a store link is accepted on the desktop yet kept from the
// opener. A refused link has both set to false.
struct LinkCase {
    const char* url;
    bool accepted;
    bool handedToOpener;  // on the desktop
    // GoogleTest finds this friend through the argument's type and uses it to show the parameter;
    // otherwise it would print the struct's raw bytes.
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }
};

class OpenUrlTable : public ApplicationTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(OpenUrlTable, AcceptsOnlyWebMailAndStoreLinks) {
    const LinkCase& c = GetParam();
    // The recording opener holds a pointer to this fixture, so it must not stay installed after
    // the test; TearDown() removes it.
    Application::SetOpener(RecordingOpener());
    core::LogCapture log;
    EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
    // Comparing whole lists, with one entry or none, also catches a link that is recorded or
    // handed on twice.
    std::vector<std::string> expectedRecord;
    if (c.accepted) expectedRecord.push_back(c.url);
    EXPECT_EQ(Application::OpenedUrls(), expectedRecord);
    std::vector<std::string> expectedHanded;
    if (c.handedToOpener) expectedHanded.push_back(c.url);
    EXPECT_EQ(handed, expectedHanded);
    // Checked in both directions: a refusal must be logged, and an accepted link must not log one.
    EXPECT_EQ(log.Contains("Application: refused to open"), !c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Links, OpenUrlTable,
    ::testing::Values(
        LinkCase{"https://colorwood.org/privacy", true, true},
        LinkCase{"HTTPS://colorwood.org/", true, true},
        LinkCase{"http://example.org/a?b=c", true, true},
        LinkCase{"mailto:hello@colorwood.org?subject=Subject&body=Message", true, true},
        LinkCase{"market://details?id=org.colorwood.app", true, false},
        LinkCase{"file:///etc/passwd", false, false}, LinkCase{"javascript:alert(1)", false, false},
        LinkCase{"intent://scan/#Intent;end", false, false}, LinkCase{"", false, false},
        LinkCase{"https://", false, false}, LinkCase{"mailto:", false, false},
        LinkCase{"market://", false, false}, LinkCase{"/usr/bin/xterm", false, false},
        LinkCase{"-e https://colorwood.org", false, false},
        LinkCase{"https://colorwood.org/\nrm -rf", false, false},
        LinkCase{"https://colorwood.org/\x7f", false, false},
        LinkCase{"httpsx://a", false, false}));

TEST_F(ApplicationTest, StorePageGoesToTheOpenerOnAndroidOnly) {
    Application::SetOpener(RecordingOpener());
    core::LogCapture log;
    const std::string store = "market://details?id=" + Application::identifier();
    EXPECT_TRUE(Application::OpenURL(store));
    // OpenURL returned true although nothing was handed over: on the desktop, success for a store
    // link means only that it was recorded.
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(log.Contains("store page " + store + " recorded"));

    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::OpenURL(store));
    EXPECT_EQ(handed, std::vector<std::string>{store});
    // The record spans both platforms, so it holds the link twice while the opener saw it once.
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{store, store}));
}

TEST_F(ApplicationTest, WithoutOpenerLinksAreRecordedInOrderAndNothingStarts) {
    // The rest of the test is only meaningful with no opener, so stop here if the fixture's reset
    // did not clear it.
    ASSERT_FALSE(Application::opener());
    core::LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://a.example/"));
    EXPECT_FALSE(Application::OpenURL("ftp://b.example/"));
    EXPECT_TRUE(Application::OpenURL("mailto:c@example.org"));
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{"https://a.example/", "mailto:c@example.org"}));
    // One message for each accepted link; the refused ftp link adds none and is missing from the
    // record too.
    EXPECT_EQ(log.Count("no opener installed"), 2u);
    EXPECT_EQ(ProcessOpener::RunningCount(), 0u);
    Application::ClearOpenedUrls();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(ApplicationTest, RefusedLinkCannotForgeLogLines) {
    core::LogCapture log;
    EXPECT_FALSE(
        Application::OpenURL("https://a.example/\nApplication: opened https://b.example/"));
    std::vector<core::LogLine> lines = log.Lines();
    // An assertion that stops the test, because lines[0] is read next. Exactly one line means the
    // embedded newline did not start a second entry.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, core::LogLevel::Error);
    EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);
    // The newline is logged as a question mark, which keeps the refused text readable on a single
    // line.
    EXPECT_NE(lines[0].text.find("https://a.example/?Application"), std::string::npos);
}

TEST_F(ApplicationTest, OpenerFailureIsReportedAndLogged) {
    // With fail set, the opener still records the target, then fills in the error text and returns
    // false. That text is expected after the colon in the log line.
    Application::SetOpener(RecordingOpener(true));
    core::LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://colorwood.org/"));
    EXPECT_TRUE(
        log.Contains("Application: cannot open https://colorwood.org/: the test's opener refuses"));
    // The link was asked for all the same, so scripts still see it.
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://colorwood.org/"});
}

TEST_F(ApplicationTest, OpenerMayReplaceItselfWhileRunning) {
    int calls = 0;
    Application::SetOpener([&calls](const std::string&, std::string&) {
        ++calls;
        // This replaces the very function that is running, so OpenURL must keep the callable alive
        // until it returns. The second call then finds no opener and still succeeds by recording
        // only, leaving calls at 1.
        Application::SetOpener(nullptr);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://colorwood.org/"));
    EXPECT_TRUE(Application::OpenURL("https://colorwood.org/"));
    EXPECT_EQ(calls, 1);
}

TEST_F(ApplicationTest, StoragePermissionIsHeldOnTheDesktop) {
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::kExternalStorageWrite));
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission("android.permission.CAMERA"));
    EXPECT_TRUE(Permission::Requests().empty());
}

TEST_F(ApplicationTest, WithheldPermissionIsGrantedByItsRequest) {
    Permission::Withhold(Permission::kExternalStorageWrite);
    // Withheld twice on purpose: the single request below must still grant it, which a count of
    // withholdings would not allow.
    Permission::Withhold(Permission::kExternalStorageWrite);
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::kExternalStorageWrite));
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission("android.permission.CAMERA"));
    Permission::RequestUserPermission(Permission::kExternalStorageWrite);
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::kExternalStorageWrite));
    // The literal pins the text behind kExternalStorageWrite. Only the request is recorded; the
    // queries and the withholding leave no entry.
    EXPECT_EQ(Permission::Requests(),
              std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE"});
}

}  // namespace
}  // namespace engine::plugins

namespace engine::plugins {
namespace {

TEST(ApplicationQuitTest, QuitAsksTheRunningEngineToStopAndDoesNothingWithoutOne) {
    core::Log::SetEcho(false);
    Application::Quit();  // no engine: nothing to stop, nothing breaks
    EXPECT_FALSE(Application::isQuitting());
    {
        // The inner scope destroys the engine before the last check, showing that the quitting
        // state does not outlive it.
        core::Engine engine;
        EXPECT_FALSE(Application::isQuitting());
        Application::Quit();
        EXPECT_TRUE(engine.quitRequested());
        EXPECT_TRUE(Application::isQuitting());
    }
    EXPECT_FALSE(Application::isQuitting());
}

}  // namespace
}  // namespace engine::plugins
