/*
 * Shows how web requests meet the engine's frame loop. A routine that awaits a request sleeps
 * until the result is published, and frames publish results only after WebRequests::Install has
 * added its hook to the engine. The tests start Download on a component, step the engine by hand
 * and read a Fetch to see what happened and in which frame. The routine holds the request's
 * handle, so destroying its owner also ends the transfer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/io/web/WebRequest.h"
#include "platform/io/web/WebRequests.h"
#include "tests/platform/io/web/TestHttpServer.h"
#include "tests/platform/io/web/WebTestSupport.h"

namespace engine::io {
namespace {

using namespace std::chrono_literals;
using core::Routine;
using core::Time;
using testing::TestHttpServer;
using Response = TestHttpServer::Response;

// What a routine that fetches one address saw.
struct Fetch {
    bool resumed = false;
    WebResult result = WebResult::InProgress;
    std::string text;
    int resumedFrame = 0;
    int completedFrame = 0;
};

// A component that downloads one address in a routine, as the version check does.
class Downloader : public core::Component {
public:
    // The address is taken by value because a coroutine keeps its parameters in its frame; a
    // reference to the caller's temporary would dangle after the first suspension. The Fetch is
    // only pointed to and must outlive the routine.
    Routine Download(std::string url, Fetch* fetch) {
        auto request = WebRequest::Get(std::move(url), 5);
        // Captures just the pointer: a copy of the shared handle in the request's own callback
        // could keep the request alive after its owner is gone.
        request->OnCompleted([fetch](WebRequest&) { fetch->completedFrame = Time::frameCount(); });
        co_await request;
        fetch->resumed = true;
        fetch->resumedFrame = Time::frameCount();
        fetch->result = request->Result();
        fetch->text = std::string(request->Text());
    }
};

class WebRoutineTest : public testing::WebServiceTest {
protected:
    // Runs frames of 1/60 s, with a little real time between them for the worker and the
    // server, until done() or maxFrames.
    template <class Done>
    void RunFrames(Done done, int maxFrames = 2000) {
        // Running out of frames is not reported, so callers check their condition afterwards. The
        // default of 2000 frames allows at least 4 s of real time.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            m_engine.Frame(1.0 / 60.0);
            std::this_thread::sleep_for(2ms);
        }
    }

    // Declared before the engine and so destroyed after it: the server is still there when the
    // engine goes.
    TestHttpServer m_server;
    core::Engine m_engine;
};

TEST_F(WebRoutineTest, RoutineResumesInTheFrameTheRequestFinished) {
    WebRequests::Install(m_engine);
    m_server.Route("/version.txt", Response::Ok("4"));
    auto* downloader = core::GameObject::Create("Splash")->AddComponent<Downloader>();
    Fetch fetch;
    downloader->StartCoroutine(downloader->Download(m_server.Url("/version.txt"), &fetch));
    EXPECT_FALSE(fetch.resumed);
    RunFrames([&] { return fetch.resumed; });
    ASSERT_TRUE(fetch.resumed);
    EXPECT_EQ(fetch.result, WebResult::Success);
    EXPECT_EQ(fetch.text, "4");
    EXPECT_GT(fetch.completedFrame, 0);
    // The callback and the resumed routine see the same frame number, so awaiting a request costs
    // no extra frame.
    EXPECT_EQ(fetch.resumedFrame, fetch.completedFrame);
}

TEST_F(WebRoutineTest, WithoutTheHookNothingIsPublished) {
    m_server.Route("/version.txt", Response::Ok("4"));
    auto* downloader = core::GameObject::Create("Splash")->AddComponent<Downloader>();
    Fetch fetch;
    downloader->StartCoroutine(downloader->Download(m_server.Url("/version.txt"), &fetch));
    ASSERT_TRUE(m_server.WaitForAccepted(1, 5s));
    // Sixty frames are one second of game time and at least 120 ms of real time, enough for the
    // answer to arrive and stay unpublished.
    RunFrames([] { return false; }, 60);
    EXPECT_FALSE(fetch.resumed);
    EXPECT_EQ(WebRequests::PendingCount(), 1u);

    // A hook installed late still delivers the request that was started before it.
    core::HookId hook = WebRequests::Install(m_engine);
    RunFrames([&] { return fetch.resumed; });
    EXPECT_TRUE(fetch.resumed);
    m_engine.RemoveFrameHook(hook);
}

TEST_F(WebRoutineTest, DestroyingTheOwnerDropsItsRequest) {
    WebRequests::Install(m_engine);
    m_server.Route("/silent", Response::Silent());
    core::GameObject* tile = core::GameObject::Create("MoreGame");
    auto* downloader = tile->AddComponent<Downloader>();
    Fetch fetch;
    downloader->StartCoroutine(downloader->Download(m_server.Url("/silent"), &fetch));
    ASSERT_TRUE(m_server.WaitForAccepted(1, 5s));
    m_engine.Frame(1.0 / 60.0);
    EXPECT_EQ(WebRequests::PendingCount(), 1u);

    core::Object::Destroy(tile);
    // The check comes after one more frame, in which the destroyed object and its routine are
    // cleared away.
    m_engine.Frame(1.0 / 60.0);
    // The routine's frame held the last reference; with it the transfer is gone.
    EXPECT_EQ(WebRequests::PendingCount(), 0u);
    EXPECT_TRUE(m_server.WaitForClientClosed(1, 5s));
    RunFrames([] { return false; }, 10);
    EXPECT_FALSE(fetch.resumed);
    EXPECT_EQ(fetch.completedFrame, 0);
}

}  // namespace
}  // namespace engine::io
