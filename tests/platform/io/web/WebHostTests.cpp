/*
 * Checks the request service from two sides: a test starts requests, polls until they end, and
 * compares what each handle reports with what the host logged. The log shows what the handles
 * cannot, such as that a refused certificate led to no file request, or how many transfers were
 * let through together. The case name given to FileUrl becomes part of the path and selects how
 * the host behaves. The certificate authority is a setting of the whole service, so the fixture
 * sets it before each test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebRequests.h"
#include "tests/platform/io/web/HttpsContentHost.h"
#include "tests/platform/io/web/WebTestSupport.h"

// Web requests against a real HTTPS host on 127.0.0.1 (https_host.py): trust, status codes,
// limits, redirects and the number of transfers in flight.
namespace engine::io {
namespace {

using namespace std::chrono_literals;
using testing::HttpsContentHost;
using testing::PollUntilDone;
using Server = HttpsContentHost::Server;

class WebHostTest : public testing::WebServiceTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // host that did not start.
        ASSERT_TRUE(m_host.Ready());
        WebRequests::SetCertificateAuthorityFile(m_host.CertificateAuthorityFile());
    }
    void TearDown() override {
        // The setting does not belong to this fixture; left in place, it would still name this
        // host's authority when the next test begins.
        WebRequests::SetCertificateAuthorityFile("");
        testing::WebServiceTest::TearDown();
    }

    // Requests of the host's log with this case name in their path.
    std::size_t Requested(const std::string& needle) const {
        std::size_t count = 0;
        // The comparison adds 0 or 1, so a line counts once however often the needle occurs in it:
        // "good /good/..." is one request for "good".
        for (const std::string& line : m_host.RequestLog()) count += line.find(needle) != line.npos;
        return count;
    }

    // Polls the service until the host has logged count requests matching needle.
    bool WaitForRequests(std::size_t count, const std::string& needle) const {
        // Returns as soon as count is reached, so true means "at least count". Tests that need an
        // upper bound wait a little longer and then count again.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            WebRequests::Poll();
            if (Requested(needle) >= count) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // googletest builds a new fixture for each test, so each has its own host object. The exact
    // counts below rely on a log that holds only their own test's requests.
    HttpsContentHost m_host;
};

// Uses the steady clock, so a change of the system time cannot bend the measured limits.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(WebHostTest, TrustedHostAnswersAndEveryOtherCertificateIsRefused) {
    auto good = WebRequest::Get(m_host.FileUrl("good", "version.txt"), 5);
    ASSERT_TRUE(PollUntilDone(*good));
    EXPECT_EQ(good->Result(), WebResult::Success) << good->Error();
    EXPECT_EQ(good->Text(), "1.5");

    struct Case {
        const char* name;
        Server server;
        bool systemStore;
    };
    const Case cases[] = {
        {"rogue authority", Server::Rogue, false},
        {"wrong host name", Server::WrongName, false},
        {"our authority is not in the system's store", Server::Good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing puts the authority back inside the loop, so this case must stay last: a case
        // after it would be refused because of the missing authority and prove nothing about its
        // own certificate.
        if (c.systemStore) WebRequests::SetCertificateAuthorityFile("");
        // The path is the same as in the good request above; only the server differs, which leaves
        // the certificate check as the reason for the failure.
        auto request = WebRequest::Get(m_host.FileUrl("good", "version.txt", c.server), 5);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_TRUE(request->Error().starts_with("Unable to complete SSL connection"))
            << request->Error();
        EXPECT_TRUE(request->Data().empty());
    }
    // Only the trusted request got as far as asking for a file.
    EXPECT_EQ(m_host.RequestLog(),
              std::vector<std::string>{"good /good/Content/Cross%20Promo/version.txt"});
}

TEST_F(WebHostTest, StatusBodyAndRedirectCasesEndAsTheyShould) {
    struct Case {
        const char* caseName;
        WebResult result;
        const char* text;   // the body on success
        const char* error;  // the start of the error otherwise
    };
    const Case cases[] = {
        {"version-404", WebResult::ProtocolError, "", "HTTP/1.1 404"},
        {"version-500", WebResult::ProtocolError, "", "HTTP/1.1 500"},
        {"version-big", WebResult::DataProcessingError, "", "Response is larger than"},
        {"version-to-https", WebResult::Success, "2", ""},
        {"version-to-http", WebResult::ConnectionError, "", ""},
        {"version-to-file", WebResult::ConnectionError, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caseName);
        auto request = WebRequest::Get(m_host.FileUrl(c.caseName, "version.txt"),
                                       WebLimits{.timeoutSeconds = 5, .maxBodyBytes = 64 * 1024});
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), c.result) << request->Error();
        if (c.result == WebResult::Success) {
            EXPECT_EQ(request->Text(), c.text);
        } else {
            EXPECT_TRUE(request->Error().starts_with(c.error)) << request->Error();
        }
    }
    // Neither refused redirect was followed: nothing came in over plain HTTP.
    for (const std::string& line : m_host.RequestLog()) EXPECT_FALSE(line.starts_with("plain"));

    auto loop = WebRequest::Get(m_host.FileUrl("version-loop", "version.txt"), 5);
    ASSERT_TRUE(PollUntilDone(*loop));
    EXPECT_EQ(loop->Error(), "Redirect limit exceeded");
    // The first request is logged too, so a limit of N redirects gives N + 1 lines; the redirect
    // after that is not requested.
    EXPECT_EQ(Requested("version-loop"), static_cast<std::size_t>(WebRequests::MaxRedirects) + 1);
}

TEST_F(WebHostTest, StalledAndTricklingHostsEndAtTheTimeLimit) {
    // One host goes quiet and the other keeps sending, so a limit on idle time alone would catch
    // only the first.
    for (const char* caseName : {"version-stalled", "version-trickle"}) {
        SCOPED_TRACE(caseName);
        auto start = std::chrono::steady_clock::now();
        auto request = WebRequest::Get(m_host.FileUrl(caseName, "version.txt"), 1.0);
        ASSERT_TRUE(PollUntilDone(*request, 15));
        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_EQ(request->Error(), "Request timeout");
        // The lower bound shows that the request did not give up early, with 0.05 s of slack for
        // timers. The upper one is loose so that a busy machine does not fail the test.
        EXPECT_GE(SecondsSince(start), 0.95);
        EXPECT_LT(SecondsSince(start), 8.0);
        EXPECT_TRUE(request->Data().empty());
    }
    // A request started without a limit still has one.
    auto unlimited = WebRequest::Get(m_host.FileUrl("version-stalled", "version.txt"));
    // Only the limits are read here; the request is not waited for and goes away with its handle
    // at the end of the test.
    EXPECT_DOUBLE_EQ(unlimited->TimeoutSeconds(), WebRequests::DefaultTimeoutSeconds);
    EXPECT_EQ(unlimited->MaxBodyBytes(), WebRequests::MaxBodyBytes());
}

TEST_F(WebHostTest, IconsOverTheSideLimitAreRefusedBeforeDecoding) {
    struct Case {
        const char* file;
        WebResult result;
        const char* error;
    };
    // Decoded at four bytes a pixel, 16384 x 16384 would take 1 GiB, which is the kind of cost the
    // side limit keeps out.
    const Case cases[] = {
        {"3.png", WebResult::DataProcessingError, "Cannot decode texture: no image data"},
        {"5.png", WebResult::DataProcessingError, "larger than 512 on a side"},
        {"7.png", WebResult::DataProcessingError, "16384x16384 pixels is larger than 512"},
        {"8.png", WebResult::DataProcessingError, "not a PNG or JPEG image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto request = WebRequest::GetTexture(m_host.FileUrl("icons-broken", c.file),
                                              WebLimits{.timeoutSeconds = 10, .maxImageSide = 512});
        ASSERT_TRUE(PollUntilDone(*request, 20));
        EXPECT_EQ(request->Result(), c.result);
        EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
        EXPECT_EQ(request->Texture(), nullptr);
    }
    auto icon = WebRequest::GetTexture(m_host.FileUrl("good", "3.png"),
                                       WebLimits{.timeoutSeconds = 5, .maxImageSide = 64});
    ASSERT_TRUE(PollUntilDone(*icon));
    ASSERT_NE(icon->Texture(), nullptr) << icon->Error();
    // The icon is exactly as wide as maxImageSide allows, so the limit is inclusive.
    EXPECT_EQ(icon->Texture()->width, 64);
}

TEST_F(WebHostTest, TransfersInFlightAreBoundedPerAddressAndInAll) {
    // Two tiles asking for the same icon: the second waits for the first.
    const std::string icon = m_host.FileUrl("icons-stalled", "3.png");
    auto first = WebRequest::GetTexture(icon, kIconPixels, 20);
    auto second = WebRequest::GetTexture(icon, kIconPixels, 20);
    ASSERT_TRUE(WaitForRequests(1, "icons-stalled"));
    // That a second transfer does not start can only be shown by giving it time to appear.
    std::this_thread::sleep_for(300ms);
    WebRequests::Poll();
    EXPECT_EQ(Requested("icons-stalled"), 1u);
    // Dropping the last handle cancels the stalled transfer, which frees the address for the
    // second request.
    first.reset();  // its tile went away
    ASSERT_TRUE(WaitForRequests(2, "icons-stalled"));
    // Must go before the next part, or its stalled transfer would hold one of the places counted
    // there.
    second.reset();

    // Many different addresses: only a few at a time; a place freed lets the next one in.
    std::vector<std::shared_ptr<WebRequest>> many;
    // The differing query makes every address distinct, so the rule of one transfer per address
    // does not apply and only the total limit holds requests back.
    for (int i = 0; i < 8; ++i) {
        many.push_back(WebRequest::Get(
            m_host.FileUrl("version-stalled", "version.txt?n=" + std::to_string(i)), 20));
    }
    ASSERT_TRUE(WaitForRequests(WebRequests::MaxTransfersInFlight, "version-stalled"));
    std::this_thread::sleep_for(300ms);
    WebRequests::Poll();
    EXPECT_EQ(Requested("version-stalled"), WebRequests::MaxTransfersInFlight);
    many.front()->Abort();
    ASSERT_TRUE(WaitForRequests(WebRequests::MaxTransfersInFlight + 1, "version-stalled"));
    // Eight were started and one aborted; the pending count covers running and waiting requests
    // alike.
    EXPECT_EQ(WebRequests::PendingCount(), 7u);
}

TEST_F(WebHostTest, TimeSpentWaitingForAPlaceCountsAgainstTheLimit) {
    std::vector<std::shared_ptr<WebRequest>> blockers;
    // The blockers have 20 s against the 1 s of the waiting request, so no place frees up before
    // its limit runs out.
    for (std::size_t i = 0; i < WebRequests::MaxTransfersInFlight; ++i) {
        blockers.push_back(WebRequest::Get(
            m_host.FileUrl("version-stalled", "version.txt?b=" + std::to_string(i)), 20));
    }
    auto start = std::chrono::steady_clock::now();
    auto waiting = WebRequest::Get(m_host.FileUrl("good", "version.txt"), 1.0);
    ASSERT_TRUE(PollUntilDone(*waiting, 15));
    EXPECT_EQ(waiting->Error(), "Request timeout");
    EXPECT_GE(SecondsSince(start), 0.95);
    EXPECT_LT(SecondsSince(start), 8.0);
    // The host never saw the request: its time ran out while it was still in the queue.
    EXPECT_EQ(Requested("/good/"), 0u);
}

}  // namespace
}  // namespace engine::io
