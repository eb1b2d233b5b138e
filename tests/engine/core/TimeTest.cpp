#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

struct Ticker : Behaviour {
    int ticks = 0;
    int fixed = 0;
    float lastTickTime = 0;
    // Never returns by itself; it ends only when it is stopped or its object is deactivated.
    Sequence Tick() {
        for (;;) {
            co_await Wait(1.0f);
            ++ticks;
            lastTickTime = Time::time();
        }
    }
    void FixedUpdate() override { ++fixed; }
};

constexpr double kFrame = 1.0 / 60.0;

TEST(TimeTest, OneSecondWaitsDoNotDrift) {
    Application app;
    auto* t = app.CreateObject("t")->AddComponent<Ticker>();
    t->StartSequence("Tick", t->Tick());
    int frames = 0;
    // 600 s at 60 frames per second is 36000 frames. If each wait were counted from the frame that
    // noticed it was over, and not from its due time, small delays would pile up over the 600
    // ticks.
    while (t->ticks < 600) {
        app.Step(kFrame);
        ++frames;
    }
    // 600 ticks of one second take 600 s of game time, give or take one frame.
    EXPECT_NEAR(app.time(), 600.0, kFrame + 1e-6);
    EXPECT_NEAR(frames, 36000, 1);
}

TEST(TimeTest, TimeScaleZeroHoldsWaitsFixedStepsAndDelayedCalls) {
    Application app;
    auto* t = app.CreateObject("t")->AddComponent<Ticker>();
    t->StartSequence("Tick", t->Tick());
    bool called = false;
    t->Invoke("Later", 0.5f, [&] { called = true; });
    app.Step(kFrame);
    int fixedBefore = t->fixed;
    app.SetTimeScale(0);
    // Five seconds of real time pass, far beyond the 0.5 s call and the 1 s wait, yet scaled time
    // stands still.
    for (int i = 0; i < 300; ++i) app.Step(kFrame);
    EXPECT_EQ(t->ticks, 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(t->fixed, fixedBefore);
    EXPECT_FLOAT_EQ(app.deltaTime(), 0.0f);
    // Unscaled time keeps running: one frame before the pause and 300 during it.
    EXPECT_NEAR(app.unscaledTime(), 301 * kFrame, 1e-3);
    app.SetTimeScale(1);
    // With the frame before the pause this makes 71 scaled frames, about 1.18 s, enough for the
    // call and the first tick but not for a second one.
    for (int i = 0; i < 70; ++i) app.Step(kFrame);
    EXPECT_TRUE(called);
    EXPECT_EQ(t->ticks, 1);
}

TEST(TimeTest, FixedStepsFollowScaledTime) {
    Application app;
    auto* t = app.CreateObject("t")->AddComponent<Ticker>();
    app.Step(kFrame);  // Start
    int before = t->fixed;
    for (int i = 0; i < 60; ++i) app.Step(kFrame);
    EXPECT_NEAR(t->fixed - before, 50, 1);  // 1 s at 0.02 s per step
}

TEST(TimeTest, DelayedCallsByName) {
    Application app;
    auto* b = app.CreateObject("b")->AddComponent<Ticker>();
    // Another behaviour with a call of the same name: cancelling b's leaves it due.
    auto* other = app.CreateObject("other")->AddComponent<Ticker>();
    std::vector<std::string> order;
    b->Invoke("EndSpeedShoes", 5.0f, [&] { order.push_back("EndSpeedShoes"); });
    b->Invoke("HideMissonTips", 3.0f, [&] { order.push_back("HideMissonTips"); });
    b->Invoke("EndDazzy", 1.0f, [&] { order.push_back("EndDazzy"); });
    other->Invoke("EndSpeedShoes", 4.0f, [&] { order.push_back("other EndSpeedShoes"); });
    EXPECT_TRUE(b->IsInvoking("EndSpeedShoes"));
    b->CancelInvoke("EndSpeedShoes");
    EXPECT_FALSE(b->IsInvoking("EndSpeedShoes"));
    EXPECT_TRUE(other->IsInvoking("EndSpeedShoes"));
    for (int i = 0; i < 6 * 60; ++i) app.Step(kFrame);
    // The calls arrive by due time, 1, 3 and 4 s, not in the order they were requested. The run
    // lasts 6 s, past the 5 s at which the cancelled call would have come.
    EXPECT_EQ(order,
              (std::vector<std::string>{"EndDazzy", "HideMissonTips", "other EndSpeedShoes"}));
    EXPECT_FALSE(b->IsInvoking());
}

TEST(TimeTest, DelayedCallEndsOnTheFrameItsDueTimeIsReached) {
    Application app;
    auto* b = app.CreateObject("b")->AddComponent<Ticker>();
    // Negative means not called yet, which also ends the loop below as soon as the call arrives.
    float calledAt = -1;
    b->Invoke("x", 1.0f, [&] { calledAt = app.time(); });
    for (int i = 0; i < 120 && calledAt < 0; ++i) app.Step(kFrame);
    EXPECT_GE(calledAt, 1.0f);
    EXPECT_LT(calledAt, 1.0f + kFrame + 1e-4);
}

TEST(TimeTest, DeactivationCancelsDelayedCallsAndEndsSequences) {
    Application app;
    GameObject* parent = app.CreateObject("p");
    auto* t = app.CreateObject("t", &parent->transform())->AddComponent<Ticker>();
    bool called = false;
    t->StartSequence("Tick", t->Tick());
    t->Invoke("x", 0.5f, [&] { called = true; });
    parent->SetActive(false);  // an ancestor's deactivation counts
    EXPECT_FALSE(t->IsSequenceRunning("Tick"));
    EXPECT_FALSE(t->IsInvoking("x"));
    parent->SetActive(true);
    // Two seconds would be enough for both the call and a tick, so this shows that reactivation
    // does not bring back what was dropped.
    for (int i = 0; i < 120; ++i) app.Step(kFrame);
    EXPECT_FALSE(called);
    EXPECT_EQ(t->ticks, 0);
}

TEST(TimeTest, SequencesStopByNameAndRunUntilTheirFirstWaitAtOnce) {
    struct Seq : Behaviour {
        std::vector<int> steps;
        Sequence Run(int id) {
            steps.push_back(id);
            co_await Wait(0.1f);
            steps.push_back(id * 10);
        }
    };
    Application app;
    auto* s = app.CreateObject("s")->AddComponent<Seq>();
    s->StartSequence("a", s->Run(1));
    s->StartSequence("b", s->Run(2));
    // StartSequence runs the body up to its first wait, so both ids are there before any frame.
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
    s->StopSequence("a");
    for (int i = 0; i < 30; ++i) app.Step(kFrame);
    // The stopped sequence never adds its 10; the other resumes after 0.1 s and adds 20.
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2, 20}));
    EXPECT_FALSE(s->IsSequenceRunning("b"));
}

// Ended sequences leave their frames (and their bookkeeping) for the next ones: sequences
// started one after another, some overlapping, each keep their own locals and all end.
TEST(TimeTest, SequencesStartedAgainAndAgainKeepTheirOwnState) {
    struct Seq : Behaviour {
        std::vector<int> done;
        Sequence Count(int id, int waits) {
            int local = id * 100;
            for (int i = 0; i < waits; ++i) {
                co_await Wait(0.05f);
                local += 1;
            }
            done.push_back(local);
        }
    };
    Application app;
    auto* s = app.CreateObject("s")->AddComponent<Seq>();
    std::vector<int> expected;
    for (int round = 0; round < 20; ++round) {
        const int a = round * 2 + 1, b = round * 2 + 2;
        s->StartSequence("a" + std::to_string(round), s->Count(a, 1 + round % 3));
        s->StartSequence("b" + std::to_string(round), s->Count(b, 2));
        for (int i = 0; i < 12; ++i) app.Step(kFrame);
        expected.push_back(a * 100 + 1 + round % 3);
        expected.push_back(b * 100 + 2);
        if (round % 3 == 2) std::swap(expected[expected.size() - 1], expected[expected.size() - 2]);
        ASSERT_EQ(s->done, expected) << "round " << round;
        EXPECT_FALSE(s->IsSequenceRunning("a" + std::to_string(round)));
    }
}

TEST(TimeTest, ThrowingSequenceEndsAlone) {
    struct Seq : Behaviour {
        int after = 0;
        Sequence Bad() {
            co_await Wait(0.05f);
            throw std::runtime_error("sequence failed");
        }
        Sequence Good() {
            co_await Wait(0.05f);
            ++after;
        }
    };
    Application app;
    LogCapture capture;
    auto* s = app.CreateObject("s")->AddComponent<Seq>();
    // Both waits end at the same time, so the failure and the healthy resume fall due together,
    // and the second must still run.
    s->StartSequence("bad", s->Bad());
    s->StartSequence("good", s->Good());
    for (int i = 0; i < 10; ++i) app.Step(kFrame);
    EXPECT_EQ(s->after, 1);
    EXPECT_TRUE(capture.Contains("sequence failed", LogLevel::Error));
    EXPECT_FALSE(s->IsSequenceRunning("bad"));
}

TEST(TimeTest, DeltaTimeIsClampedAndScaled) {
    Application app;
    app.Step(2.0);
    // A long frame is cut to a third of a second for game time, while the unscaled value keeps the
    // full 2 s.
    EXPECT_NEAR(app.deltaTime(), 1.0 / 3.0, 1e-5);
    EXPECT_NEAR(app.unscaledDeltaTime(), 2.0, 1e-5);
    app.SetTimeScale(0.5f);
    app.Step(0.1);
    // Here the frame is below the limit, so only the scale applies: 0.1 x 0.5 = 0.05.
    EXPECT_NEAR(app.deltaTime(), 0.05, 1e-6);
}

}  // namespace
