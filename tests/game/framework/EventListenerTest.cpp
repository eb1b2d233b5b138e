/*
 * Tests the static event bus, where each name holds an ordered chain of callbacks sharing one
 * signature. The first On fixes the signature for that name, and Dispatch and Off must match it or
 * throw an EventBusError; removing the last callback frees the name again. The chains are global,
 * so the fixture empties them around each test. The exact error texts are compared, which makes
 * them part of the contract.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/framework/EventListener.h"
#include "game/framework/PathData.h"

namespace {

// Clearing before guards against leftovers from other code, and clearing after drops callbacks
// that captured the test's local variables by reference. Without it, a later dispatch could call
// into a dead stack frame.
class EventListenerTest : public ::testing::Test {
  protected:
    void SetUp() override { EventListener::RemoveAll(); }
    void TearDown() override { EventListener::RemoveAll(); }
};

// Only EventBusError is caught; any other exception passes through and fails the test. The fixed
// text for no exception keeps a missing throw from looking like an empty message.
std::string ThrownMessage(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const EventBusError& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST_F(EventListenerTest, DispatchRunsCallbacksInOrderAndUnheardNamesAreFine) {
    EXPECT_NO_THROW(EventListener::Dispatch("nobody", 1));
    EXPECT_NO_THROW(EventListener::Dispatch("nobody"));
    std::vector<std::string> seen;
    EventListener::On<std::string>(PathData::Event_UpdatePlayerStatus,
                                   [&](const std::string& who) { seen.push_back("a:" + who); });
    EventListener::On<std::string>(PathData::Event_UpdatePlayerStatus,
                                   [&](std::string who) { seen.push_back("b:" + who); });
    // The string literal is matched to the std::string chain, so callers needn't wrap it. The two
    // callbacks differ in taking a reference or a value, but both count as the same signature.
    EventListener::Dispatch(PathData::Event_UpdatePlayerStatus, "AI_1");
    EXPECT_EQ(seen, (std::vector<std::string>{"a:AI_1", "b:AI_1"}));

    int sum = 0;
    EventListener::On<int, float, bool, std::string, int>(
        "five", [&](int a, float b, bool c, std::string d, int e) {
            sum = a + static_cast<int>(b) + (c ? 1 : 0) + static_cast<int>(d.size()) + e;
        });
    EventListener::Dispatch("five", 1, 2.0f, true, std::string("abc"), 10);
    // 1 + 2 + 1 for true + 3 for the length of "abc" + 10 = 17, so each argument arrived in its
    // place.
    EXPECT_EQ(sum, 17);
    int zero = 0;
    EventListener::On<>("zero", [&] { ++zero; });
    EventListener::Dispatch("zero");
    EXPECT_EQ(zero, 1);
}

TEST_F(EventListenerTest, ASecondSignatureUnderANameIsRefusedAndTheFirstStays) {
    int got = 0;
    EventListener::On<int>("E", [&](int n) { got = n; });
    EXPECT_EQ(ThrownMessage([] { EventListener::On<std::string>("E", [](std::string) {}); }),
              "尝试为事件E添加不同类型的委托，当前事件所对应的委托是EventCallBack<int>，"
              "要添加的委托是EventCallBack<string>");
    // The refused callback must not have been added in part: the chain still has one entry and
    // still answers to an int.
    EXPECT_EQ(EventListener::ListenerCount("E"), 1u);
    EventListener::Dispatch("E", 4);
    EXPECT_EQ(got, 4);
}

TEST_F(EventListenerTest, DispatchWithOtherArgumentsIsAnError) {
    EventListener::On<std::string>("S", [](std::string) {});
    const std::string expected = "广播事件错误：事件S对应委托具有不同的类型";
    EXPECT_EQ(ThrownMessage([] { EventListener::Dispatch("S", 3); }), expected);
    EXPECT_EQ(ThrownMessage([] { EventListener::Dispatch("S"); }), expected)
        << "the zero-argument form needs a zero-argument chain";
}

TEST_F(EventListenerTest, RemovingFromAnUnknownNameOrWithAnotherTypeIsAnError) {
    // Named with its full type so that the same callback can go to Off for an unknown name and
    // then to On.
    EventListener::EventCallBack<int> cb = [](int) {};
    EXPECT_EQ(ThrownMessage([&] { EventListener::Off<int>("never", cb); }),
              "移除监听错误：没有事件码never");
    EventListener::On<int>("I", cb);
    EXPECT_EQ(ThrownMessage([] { EventListener::Off<bool>("I", [](bool) {}); }),
              "移除监听错误：尝试为事件I移除不同的类型的委托，当前委托类型为EventCallBack<int>，"
              "要移除的对象为EventCallBack<bool>");
    EXPECT_EQ(EventListener::ListenerCount("I"), 1u);
    // A callback of the right type that was never added passes and changes nothing.
    EXPECT_NO_THROW(EventListener::Off<int>("I", [](int) {}));
    // A callback is recognised by its identity, not by its signature, so a new lambda of the same
    // type removes nothing.
    EXPECT_EQ(EventListener::ListenerCount("I"), 1u);
}

TEST_F(EventListenerTest, SameCallbackTwiceRunsTwiceAndOneOffRemovesOne) {
    int calls = 0;
    // On returns the stored callback, and this handle is what Off needs later. The calls add up to
    // 2 from the first dispatch and 1 from the second, after one of the two entries is gone.
    auto cb = EventListener::On<int>(PathData::Event_UpdateRepairNum, [&](int) { ++calls; });
    EventListener::On<int>(PathData::Event_UpdateRepairNum, cb);
    EventListener::Dispatch(PathData::Event_UpdateRepairNum, 1);
    EXPECT_EQ(calls, 2);
    EventListener::Off<int>(PathData::Event_UpdateRepairNum, cb);
    EventListener::Dispatch(PathData::Event_UpdateRepairNum, 1);
    EXPECT_EQ(calls, 3);
}

TEST_F(EventListenerTest, TheLastRemovalDropsTheName) {
    auto cb = EventListener::On<int>("N", [](int) {});
    EventListener::Off<int>("N", cb);
    // The second removal fails for an unknown name, not for a missing callback, which shows that
    // the whole entry went with its last listener. That is also why the name can take a string
    // signature next.
    EXPECT_EQ(ThrownMessage([&] { EventListener::Off<int>("N", cb); }),
              "移除监听错误：没有事件码N");
    std::string got;
    EXPECT_NO_THROW(EventListener::On<std::string>("N", [&](std::string s) { got = s; }));
    EventListener::Dispatch("N", "now a string");
    EXPECT_EQ(got, "now a string");
}

TEST_F(EventListenerTest, ADispatchKeepsTheChainItStartedWith) {
    std::vector<int> order;
    // Both callbacks are declared before the one that captures them by reference, so it can change
    // the chain from inside a dispatch.
    EventListener::EventCallBack<int> late = [&](int) { order.push_back(3); };
    EventListener::EventCallBack<int> second = [&](int) { order.push_back(2); };
    EventListener::On<int>("C", [&](int) {
        order.push_back(1);
        EventListener::On<int>("C", late);
        EventListener::Off<int>("C", second);
    });
    EventListener::On<int>("C", second);
    // The first callback adds late and removes second while the chain is running. The running
    // dispatch isn't affected: second still runs, giving 1, 2, and late doesn't, so 3 is absent.
    EventListener::Dispatch("C", 0);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "changes made inside count from the next one";
}

TEST_F(EventListenerTest, AThrowingCallbackEndsTheDispatchAndTheEngineLogsIt) {
    int after = 0;
    // Registered first on purpose: the exception leaves Dispatch at once, so the counter behind it
    // must stay at 0.
    EventListener::On<int>("T", [](int) { throw EventBusError("stop here"); });
    EventListener::On<int>("T", [&](int) { ++after; });
    eng::Application app;
    eng::LogCapture log;
    // Guard stops the exception and logs its text as an error, so one failing callback doesn't
    // take down the caller.
    app.Guard("Update", nullptr, [] { EventListener::Dispatch("T", 1); });
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(log.Contains("stop here", eng::LogLevel::Error));
    // And a misuse inside a callback of the engine ends only that callback.
    log.Clear();
    // The chain for this name takes an int, so the string argument raises the type error. The log
    // was cleared just before, so only this message can satisfy the check.
    app.Guard("Update", nullptr, [] { EventListener::Dispatch("T", "wrong"); });
    EXPECT_TRUE(log.Contains("广播事件错误：事件T对应委托具有不同的类型", eng::LogLevel::Error));
}

}  // namespace
