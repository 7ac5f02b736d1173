#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIEvent.h"

namespace engine::ui {
namespace {

TEST(UIEvent, ListenersRunInTheOrderTheyWereAddedWithTheArguments) {
    UIEvent<int, std::string> event;
    std::vector<std::string> calls;
    // Built with append: GCC 12 warns falsely about a literal + temporary string here.
    const auto record = [&](char who, int n, const std::string& s) {
        std::string line(1, who);
        line.append(std::to_string(n)).append(s);
        calls.push_back(line);
    };
    event.AddListener([&](int n, std::string s) { record('a', n, s); });
    event.AddListener([&](int n, std::string s) { record('b', n, s); });
    event.Invoke(7, "x");
    event.Invoke(8, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x", "a8y", "b8y"}));
    EXPECT_EQ(event.listenerCount(), 2);
}

TEST(UIEvent, RemovedListenersStopAndEmptyFunctionsAreIgnored) {
    UIEvent<> event;
    std::vector<int> calls;
    const auto first = event.AddListener([&] { calls.push_back(1); });
    event.AddListener([&] { calls.push_back(2); });
    EXPECT_EQ(event.AddListener({}), 0u);
    EXPECT_EQ(event.listenerCount(), 2);

    event.RemoveListener(first);
    event.RemoveListener(12345);  // unknown: ignored
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{2}));

    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_EQ(event.listenerCount(), 0);
}

// A listener changing the list while the event runs: removed ones that have not run yet are
// skipped, added ones wait for the next Invoke.
TEST(UIEvent, ListenersMayChangeTheListWhileItRuns) {
    UIEvent<> event;
    std::vector<int> calls;
    UIEvent<>::ListenerId third = 0;
    event.AddListener([&] {
        calls.push_back(1);
        event.RemoveListener(third);
        event.AddListener([&] { calls.push_back(4); });
    });
    event.AddListener([&] { calls.push_back(2); });
    third = event.AddListener([&] { calls.push_back(3); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    calls.clear();
    UIEvent<> clearing;
    clearing.AddListener([&] {
        calls.push_back(1);
        clearing.RemoveAllListeners();
    });
    clearing.AddListener([&] { calls.push_back(2); });
    clearing.Invoke();
    clearing.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

// The event may belong to an object that a listener destroys.
TEST(UIEvent, AListenerMayDestroyTheEventItRunsIn) {
    auto* event = new UIEvent<int>();
    int seen = 0;
    event->AddListener([&](int v) {
        seen += v;
        delete event;
    });
    event->AddListener([&](int v) { seen += 10 * v; });
    event->Invoke(1);
    EXPECT_EQ(seen, 11);
}

}  // namespace
}  // namespace engine::ui
