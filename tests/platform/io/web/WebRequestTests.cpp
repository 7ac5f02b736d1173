/*
 * Drives requests against a plain HTTP test server and checks the contract that callers rely on.
 * Get returns a shared handle at once, a worker thread moves the bytes, and an ordinary result
 * reaches the handle and its callbacks only inside Poll, on the polling thread. Abort and Shutdown
 * are the exceptions, as they end a request immediately and without a callback. The handle also
 * stands for ownership: when the last one goes, the transfer is cancelled. Most tests therefore
 * add a route, start a request while keeping its handle, poll until it is done and then read it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebRequests.h"
#include "tests/platform/io/web/TestHttpServer.h"
#include "tests/platform/io/web/WebTestSupport.h"

namespace engine::io {
namespace {

using namespace std::chrono_literals;
using testing::PollUntilDone;
using testing::TestHttpServer;
using Response = TestHttpServer::Response;

class WebRequestTest : public testing::WebServiceTest {
protected:
    // googletest calls TearDown before it destroys the fixture, so the server object still exists
    // while the base class cleans up.
    TestHttpServer m_server;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(WebRequestTest, GetDeliversBodyAndStatus) {
    m_server.Route("/version.txt", Response::Ok("1.5"));
    auto request = WebRequest::Get(m_server.Url("/version.txt"), 3);
    // This cannot race with a quick server: results are published by Poll, and none has run yet.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Result(), WebResult::InProgress);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), "1.5");
    EXPECT_EQ(request->Data(), (std::vector<std::uint8_t>{'1', '.', '5'}));
    EXPECT_EQ(request->Texture(), nullptr);
    EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
    EXPECT_EQ(WebRequests::PendingCount(), 0u);
}

TEST_F(WebRequestTest, TextDropsByteOrderMarkButDataKeepsIt) {
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // the 2 would be read as part of \xBF.
    m_server.Route("/bom", Response::Ok("\xEF\xBB\xBF"
                                        "2"));
    auto request = WebRequest::Get(m_server.Url("/bom"), 3);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Text(), "2");
    // Three bytes of mark and one of text.
    EXPECT_EQ(request->Data().size(), 4u);
}

TEST_F(WebRequestTest, StatusDecidesBetweenSuccessAndProtocolError) {
    struct Case {
        int status;
        const char* reason;
        WebResult result;
        const char* error;
    };
    // The rows 399 and 400 mark the border: anything from 400 up is a ProtocolError, and an
    // unusual code below it still succeeds.
    const Case cases[] = {
        {200, "OK", WebResult::Success, ""},
        {201, "Created", WebResult::Success, ""},
        {204, "No Content", WebResult::Success, ""},
        {399, "Odd", WebResult::Success, ""},
        {400, "Bad Request", WebResult::ProtocolError, "HTTP/1.1 400 Bad Request"},
        {403, "Forbidden", WebResult::ProtocolError, "HTTP/1.1 403 Forbidden"},
        {404, "Not Found", WebResult::ProtocolError, "HTTP/1.1 404 Not Found"},
        {500, "Internal Server Error", WebResult::ProtocolError,
         "HTTP/1.1 500 Internal Server Error"},
        {503, "Service Unavailable", WebResult::ProtocolError, "HTTP/1.1 503 Service Unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        std::string path = "/status/" + std::to_string(c.status);
        // HTTP allows no body in a 204 answer, so this row sends and expects none.
        std::string body = c.status == 204 ? "" : "page " + std::to_string(c.status);
        m_server.Route(path, Response::Status(c.status, c.reason, body));
        auto request = WebRequest::Get(m_server.Url(path), 3);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), c.result);
        EXPECT_EQ(request->ResponseCode(), c.status);
        EXPECT_EQ(request->Error(), c.error);
        // The body of an error page stays readable, as servers put the reason there.
        EXPECT_EQ(request->Text(), body);
    }
}

TEST_F(WebRequestTest, MissingPageIsProtocolErrorAndLogged) {
    // Has to exist before the request is polled, or the line logged on failure would be missed.
    core::LogCapture log;
    auto request = WebRequest::Get(m_server.Url("/nothing-here"), 3);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::ProtocolError);
    EXPECT_EQ(request->ResponseCode(), 404);
    EXPECT_EQ(request->Error(), "HTTP/1.1 404 Not Found");
    // The count must be exactly one: a failure is logged once, with the address, the kind of
    // result and the error text.
    EXPECT_EQ(log.Count("Web request failed: " + m_server.Url("/nothing-here") +
                        " (ProtocolError: HTTP/1.1 404 Not Found)"),
              1u);
}

TEST_F(WebRequestTest, SilentServerTimesOutAfterTheGivenSeconds) {
    m_server.Route("/silent", Response::Silent());
    auto start = std::chrono::steady_clock::now();
    auto request = WebRequest::Get(m_server.Url("/silent"), 1.0);
    ASSERT_TRUE(PollUntilDone(*request, 15));
    double elapsed = SecondsSince(start);
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request timeout");
    // No status line ever arrived, so the code keeps its value of 0. This tells a dead connection
    // from an error page, which has a code.
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_GE(elapsed, 0.95);
    // Far above the limit, only to show that the request did not wait for the server.
    EXPECT_LT(elapsed, 10.0);
}

TEST_F(WebRequestTest, TimeoutLimitsTheWholeTransferNotJustSilence) {
    // A body that keeps arriving, one byte every 50 ms, would take 10 s in all.
    m_server.Route("/slow", Response::Trickle(std::string(200, 'x'), 50ms));
    auto start = std::chrono::steady_clock::now();
    auto request = WebRequest::Get(m_server.Url("/slow"), 1.0);
    ASSERT_TRUE(PollUntilDone(*request, 15));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request timeout");
    // The last byte is due only after about 10 s, so an end before 8 s can only come from the
    // limit, not from a finished body.
    EXPECT_GE(SecondsSince(start), 0.95);
    EXPECT_LT(SecondsSince(start), 8.0);
    // The bytes that came before the limit are a cut body, not an answer.
    EXPECT_TRUE(request->Data().empty());
}

TEST_F(WebRequestTest, ClosedPortIsConnectionError) {
    // Nothing listens on this port, so the connection is refused and the request fails well before
    // its 3 s are over.
    std::string url = "http://127.0.0.1:" + std::to_string(testing::ClosedLocalPort()) + "/x";
    auto request = WebRequest::Get(url, 3);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Cannot connect to destination host");
    EXPECT_EQ(request->ResponseCode(), 0);
    EXPECT_TRUE(request->Data().empty());
}

TEST_F(WebRequestTest, AddressesThatCannotBeFetchedFailWithoutNetwork) {
    struct Case {
        const char* url;
        const char* error;
    };
    // An address without a usable scheme or host is malformed; a well-formed one with a scheme the
    // service does not speak is reported as unsupported.
    const Case cases[] = {
        {"", "Malformed URL"},
        {"version.txt", "Malformed URL"},
        {"://host/x", "Malformed URL"},
        {"ftp://127.0.0.1/x", "Unsupported protocol"},
        {"gopher://127.0.0.1/x", "Unsupported protocol"},
        {"http://", "Malformed URL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url, 3);
        // Even a hopeless address answers through Poll, like every other request.
        EXPECT_FALSE(request->IsDone());
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_EQ(request->Error(), c.error);
    }
}

TEST_F(WebRequestTest, ResultsAndCallbacksAppearOnlyInPoll) {
    m_server.Route("/feed", Response::Ok("3|pkg.a;5|pkg.b;"));
    int calls = 0;
    std::thread::id callbackThread;
    auto request = WebRequest::Get(m_server.Url("/feed"), 3);
    // Added before the first Poll, so the callback cannot have missed the result.
    request->OnCompleted([&](WebRequest& done) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(done.IsDone());
        EXPECT_EQ(done.Text(), "3|pkg.a;5|pkg.b;");
    });
    // The server answers at once; without a Poll nothing changes on this side.
    ASSERT_TRUE(m_server.WaitForAccepted(1, 5s));
    // Gives the answer time to reach the worker, so that the checks below would notice a result
    // published without Poll.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Data().size(), 0u);
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(calls, 1);
    // Callbacks run on the thread that polls, not on the worker, so they may touch the caller's
    // state without locks.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // Further polls must not deliver a finished request again.
    WebRequests::Poll();
    WebRequests::Poll();
    EXPECT_EQ(calls, 1);

    // A callback added to a finished request runs at once.
    int late = 0;
    request->OnCompleted([&](WebRequest&) { ++late; });
    EXPECT_EQ(late, 1);
}

TEST_F(WebRequestTest, CallbackMayStartTheNextRequest) {
    m_server.Route("/version.txt", Response::Ok("2"));
    m_server.Route("/feed", Response::Ok("7|pkg.c;"));
    // Declared outside the callback because the new request needs an owner: a handle local to the
    // lambda would be the last one and cancel the transfer on return.
    std::shared_ptr<WebRequest> second;
    auto first = WebRequest::Get(m_server.Url("/version.txt"), 3);
    first->OnCompleted([&](WebRequest& done) {
        ASSERT_EQ(done.Result(), WebResult::Success);
        // Polling from inside a callback must not re-enter the publishing loop.
        WebRequests::Poll();
        second = WebRequest::Get(m_server.Url("/feed"), 3);
    });
    ASSERT_TRUE(PollUntilDone(*first));
    // An ASSERT inside the lambda leaves only the lambda, so this check is what stops the test
    // when the callback never ran or returned early.
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(PollUntilDone(*second));
    EXPECT_EQ(second->Text(), "7|pkg.c;");
}

TEST_F(WebRequestTest, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 16; ++i) {
        std::string path = "/icon/" + std::to_string(i);
        // Bodies differ in both length and letter, from 1000 times 'a' for request 0 to 1555 times
        // 'p' for request 15, so swapped, mixed or cut answers show up.
        m_server.Route(path, Response::Ok(std::string(1000 + i * 37, static_cast<char>('a' + i))));
        requests.push_back(WebRequest::Get(m_server.Url(path), 5));
    }
    // Each wait polls the whole service, so later requests may already be done when their turn
    // comes.
    for (auto& request : requests) ASSERT_TRUE(PollUntilDone(*request));
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i]->Result(), WebResult::Success);
        EXPECT_EQ(requests[i]->Text(), std::string(1000 + i * 37, static_cast<char>('a' + i)));
    }
}

TEST_F(WebRequestTest, SpacesInTheAddressAreEscapedOnTheWire) {
    m_server.Route("/Content/Cross%20Promo/3.png", Response::Ok("icon"));
    auto request = WebRequest::Get(m_server.Url("/Content/Cross Promo/3.png"), 3);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->Text(), "icon");
    // The handle keeps the address as the caller wrote it; only the form sent to the server is
    // escaped.
    EXPECT_EQ(request->Url(), m_server.Url("/Content/Cross Promo/3.png"));
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyToSecureAddresses) {
    // Redirects over TLS and their limit are shown against the HTTPS host (WebHostTests).
    m_server.Route("/old", Response::Redirect("/new"));
    // The target exists and would answer, so the failure below comes from refusing the redirect
    // and not from a missing page. The relative target stays on plain HTTP, which is not accepted
    // for a redirect.
    m_server.Route("/new", Response::Ok("moved here"));
    auto moved = WebRequest::Get(m_server.Url("/old"), 3);
    ASSERT_TRUE(PollUntilDone(*moved));
    EXPECT_EQ(moved->Result(), WebResult::ConnectionError);
    EXPECT_NE(moved->Error().find("Unsupported protocol"), std::string::npos) << moved->Error();
    EXPECT_EQ(m_server.RequestedPaths(), std::vector<std::string>{"/old"});
}

TEST_F(WebRequestTest, RedirectCannotReachLocalFiles) {
    testing::TempFolder folder;
    // The file really exists with known content, so following the redirect would have something to
    // deliver and the last check could catch it.
    std::string secret = folder.Write("secret.txt", "private");
    m_server.Route("/sneaky", Response::Redirect("file://" + secret));
    auto request = WebRequest::Get(m_server.Url("/sneaky"), 3);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_NE(request->Error().find("Unsupported protocol"), std::string::npos) << request->Error();
    EXPECT_EQ(request->Text().find("private"), std::string_view::npos);
}

TEST_F(WebRequestTest, BodiesOverTheLimitAreRefused) {
    // Changes the limit of the whole service; the requests below give only a time limit and so
    // take this one.
    WebRequests::SetMaxBodyBytes(64 * 1024);
    struct Case {
        const char* path;
        TestHttpServer::Response response;
        WebResult result;
    };
    const std::string exact(64 * 1024, 'e');
    // The limit is inclusive: 65536 bytes pass, while 65 * 1024 = 66560 are refused. The 1 MiB
    // body and the claimed 1 GiB show the two ways to exceed it, by bytes received and by
    // announced length.
    const Case cases[] = {
        {"/exact", Response::Ok(exact), WebResult::Success},
        {"/announced-big", Response::Ok(std::string(65 * 1024, 'b')),
         WebResult::DataProcessingError},
        // Chunked: no length to judge up front, so the limit applies as bytes arrive.
        {"/chunked-big", Response::Chunked(std::string(1024 * 1024, 'c')),
         WebResult::DataProcessingError},
        {"/chunked-small", Response::Chunked(std::string(1000, 's')), WebResult::Success},
        // A lying length is judged before anything is read; the server never sends the rest.
        {"/claims-a-gigabyte", Response::ClaimLength("tiny", 1ull << 30),
         WebResult::DataProcessingError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        m_server.Route(c.path, c.response);
        auto request = WebRequest::Get(m_server.Url(c.path), 5);
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), c.result);
        if (c.result == WebResult::Success) {
            EXPECT_EQ(request->Text(), c.response.body);
        } else {
            EXPECT_EQ(request->Error(), "Response is larger than the 65536 byte limit");
            // Bytes received before the limit was hit are dropped, so a caller cannot take a cut
            // body for a whole one.
            EXPECT_TRUE(request->Data().empty());
        }
    }
}

TEST_F(WebRequestTest, ProgressMovesWhileTheBodyArrives) {
    // Forty bytes at 50 ms each take about 2 s, which leaves a wide window in which the body is
    // partly there.
    m_server.Route("/trickle", Response::Trickle(std::string(40, 'p'), 50ms));
    auto request = WebRequest::Get(m_server.Url("/trickle"), 0);
    EXPECT_FLOAT_EQ(request->Progress(), 0.0f);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // Stops at the first sign of progress. The deadline keeps a transfer that never moves from
    // hanging the test; the checks below then fail instead.
    while (request->Progress() == 0.0f && std::chrono::steady_clock::now() < deadline) {
        WebRequests::Poll();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(request->IsDone());
    EXPECT_GT(request->Progress(), 0.0f);
    EXPECT_LT(request->Progress(), 1.0f);
    request->Abort();
}

TEST_F(WebRequestTest, AbortEndsAtOnceAndNeverCallsBack) {
    m_server.Route("/silent", Response::Silent());
    bool called = false;
    auto request = WebRequest::Get(m_server.Url("/silent"), 0);
    request->OnCompleted([&](WebRequest&) { called = true; });
    // Waits until the connection is open, so the abort hits a transfer the worker already runs and
    // not one still in the queue.
    ASSERT_TRUE(m_server.WaitForAccepted(1, 5s));
    request->Abort();
    // No Poll is needed here: Abort changes the handle itself before it returns.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");
    // The worker lets go of the connection.
    EXPECT_TRUE(m_server.WaitForClientClosed(1, 5s));
    for (int i = 0; i < 10; ++i) WebRequests::Poll();
    EXPECT_FALSE(called);
    // After an abort a late callback is dropped, whereas one added to a request that finished
    // normally runs at once.
    request->OnCompleted([&](WebRequest&) { called = true; });
    EXPECT_FALSE(called);
    request->Abort();
    EXPECT_EQ(request->Error(), "Request aborted");
}

TEST_F(WebRequestTest, DroppingTheLastHandleCancelsTheTransfer) {
    m_server.Route("/silent", Response::Silent());
    bool called = false;
    {
        auto request = WebRequest::Get(m_server.Url("/silent"), 0);
        request->OnCompleted([&](WebRequest&) { called = true; });
        ASSERT_TRUE(m_server.WaitForAccepted(1, 5s));
        EXPECT_EQ(WebRequests::PendingCount(), 1u);
    }
    // Leaving the scope is enough, without a Poll. It also shows that the service's own records do
    // not keep a request alive.
    EXPECT_EQ(WebRequests::PendingCount(), 0u);
    EXPECT_TRUE(m_server.WaitForClientClosed(1, 5s));
    WebRequests::Poll();
    EXPECT_FALSE(called);

    // The service goes on serving after an owner gave up.
    m_server.Route("/after", Response::Ok("still here"));
    auto after = WebRequest::Get(m_server.Url("/after"), 3);
    ASSERT_TRUE(PollUntilDone(*after));
    EXPECT_EQ(after->Text(), "still here");
}

TEST_F(WebRequestTest, ShutdownJoinsTheWorkerAndAbortsWhatIsLeft) {
    m_server.Route("/silent", Response::Silent());
    bool called = false;
    auto request = WebRequest::Get(m_server.Url("/silent"), 0);
    request->OnCompleted([&](WebRequest&) { called = true; });
    // With the transfer known to be running, Shutdown has to interrupt a worker that is in use
    // instead of stopping an idle one.
    ASSERT_TRUE(m_server.WaitForAccepted(1, 5s));
    EXPECT_TRUE(WebRequests::WorkerRunning());
    WebRequests::Shutdown();
    EXPECT_FALSE(WebRequests::WorkerRunning());
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(WebRequests::PendingCount(), 0u);
    EXPECT_TRUE(m_server.WaitForClientClosed(1, 5s));
    WebRequests::Poll();
    EXPECT_FALSE(called);
    WebRequests::Shutdown();  // twice is harmless

    m_server.Route("/again", Response::Ok("new worker"));
    // Shutdown is not final: the next request starts a new worker.
    auto again = WebRequest::Get(m_server.Url("/again"), 3);
    EXPECT_TRUE(WebRequests::WorkerRunning());
    ASSERT_TRUE(PollUntilDone(*again));
    EXPECT_EQ(again->Text(), "new worker");
}

TEST_F(WebRequestTest, ManyOwnersGivingUpAtOnceLeaveNothingBehind) {
    m_server.Route("/silent", Response::Silent());
    m_server.Route("/quick", Response::Ok("q"));
    std::vector<std::shared_ptr<WebRequest>> kept;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 20; ++i) {
            // Even i asks for /quick and odd i for /silent. So i % 4 == 0 is kept and gets an
            // answer, 1 is aborted, 2 drops a quick request and 3 a silent one. Keeping an odd one
            // would make the wait below fail, as /silent sends no answer.
            auto request = WebRequest::Get(m_server.Url(i % 2 ? "/silent" : "/quick"), 0);
            if (i % 4 == 0) kept.push_back(request);  // waits for its answer
            if (i % 4 == 1) request->Abort();
            // Every other one is dropped at once, before the worker has even seen it.
        }
        WebRequests::Poll();
    }
    // Five rounds keep five requests each, so 25 answers must arrive despite the 75 requests given
    // up around them.
    for (auto& request : kept) {
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->Result(), WebResult::Success);
        EXPECT_EQ(request->Text(), "q");
    }
    EXPECT_EQ(WebRequests::PendingCount(), 0u);
}

TEST_F(WebRequestTest, ProgramMayExitWithRequestsInFlight) {
    // In this style the child process runs the test binary anew up to the statement below, instead
    // of continuing a fork of a process that already has threads. Inside the statement, exit
    // handlers run in reverse order of registration, so the one added first reports last. Its
    // _Exit replaces the status 0 with 7 if the worker is gone and 3 if it still runs. std::exit
    // does not destroy local variables, so the request is still in flight when the handlers start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_server.Route("/silent", Response::Silent());
    // The service's exit handler is registered with the first request, so it runs before
    // this earlier one, which reports whether the worker was joined by then.
    EXPECT_EXIT(
        {
            WebRequests::Shutdown();
            std::atexit([] { std::_Exit(WebRequests::WorkerRunning() ? 3 : 7); });
            auto request = WebRequest::Get(m_server.Url("/silent"), 0);
            m_server.WaitForAccepted(1, 5s);
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace engine::io
