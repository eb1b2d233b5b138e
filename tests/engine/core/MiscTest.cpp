/*
 * Checks the small core helpers that need little or no scene: random draws, logging, text
 * formatting, rotation maths and trace output. The log and trace tests collect output in memory
 * and compare it with exact text. Only the trace test steps an Application, because each trace
 * line carries the game time.
 */
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

using namespace eng;

namespace {

TEST(RandomTest, IntegerDrawExcludesUpperBoundRealDrawIncludesBoth) {
    // A fixed seed makes the draws the same on every run, so the coverage check below cannot fail
    // by chance.
    Random r(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        float f = r.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range yields its lower bound.
    EXPECT_EQ(r.Range(5, 1), 5);
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
}

TEST(LogTest, DisabledLevelsDoNotBuildTheirMessage) {
    LogCapture capture(LogLevel::Warning);
    int built = 0;
    // Counts its own evaluations. The debug line lies below the capture level and must not
    // evaluate its argument, so only the warning raises the count to 1.
    auto expensive = [&] {
        ++built;
        return 1;
    };
    LOG_DEBUG("value {}", expensive());
    LOG_WARN("value {}", expensive());
    EXPECT_EQ(built, 1);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "value 1");
}

TEST(FormatTest, PlaceholdersAndBraces) {
    EXPECT_EQ(Format("{}:{} {{x}}", 9, "59"), "9:59 {x}");
    EXPECT_EQ(Format("no args"), "no args");
    // Surplus arguments are dropped without an error.
    EXPECT_EQ(Format("{} extra", 1, 2), "1 extra");
}

TEST(MathTest, EulerRoundTripAndLookRotation) {
    struct Case {
        Vec3 euler;
    };
    for (Case c : {Case{{0, 90, 0}}, Case{{30, 45, 0}}, Case{{10, 200, 15}}, Case{{350, 10, 5}}}) {
        Quat q = Quat::Euler(c.euler);
        Vec3 back = Transform::ToEuler(q);
        Quat q2 = Quat::Euler(back);
        // Different Euler triples can describe the same rotation, so the test compares where
        // forward and up end up, which together fix the orientation.
        Vec3 f1 = q * Vec3::Forward(), f2 = q2 * Vec3::Forward();
        Vec3 u1 = q * Vec3::Up(), u2 = q2 * Vec3::Up();
        EXPECT_NEAR(Distance(f1, f2), 0, 1e-4) << c.euler.x << "," << c.euler.y;
        EXPECT_NEAR(Distance(u1, u2), 0, 1e-4);
    }
    Quat look = Quat::LookRotation({1, 0, 0});
    Vec3 f = look * Vec3::Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(look.Yaw(), 90, 1e-3);
    EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90, 1e-4);
    EXPECT_NEAR(Angle({1, 0, 0}, {-1, 0, 0}), 180, 1e-3);
}

}  // namespace

#include "engine/core/Application.h"
#include "engine/core/Trace.h"

namespace {

TEST(TraceTest, LinesCarryTimeEventAndEscapedFieldsInOrder) {
    eng::Application app;
    eng::Trace::ClearCaptured();
    eng::Trace::CaptureInMemory(true);
    // Thirty frames of 1/60 s put the clock at the 0.500 expected in the trace line.
    for (int i = 0; i < 30; ++i) app.Step(1.0 / 60);
    eng::Trace::Emit("tip")
        .Str("text", "你成功破译一台密码机+100 \"q\"")
        .Int("n", 3)
        .Bool("final", true);
    // Lines emitted after this are not captured, which is why "ignored" is missing from the
    // expected text.
    eng::Trace::CaptureInMemory(false);
    eng::Trace::Emit("ignored").Int("n", 1);
    EXPECT_EQ(eng::Trace::Captured(),
              "{\"t\":0.500,\"event\":\"tip\",\"text\":\"你成功破译一台密码机+100 \\\"q\\\"\","
              "\"n\":3,\"final\":true}\n");
    eng::Trace::ClearCaptured();
}

}  // namespace
