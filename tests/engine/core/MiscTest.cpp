#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>

#include "engine/core/BlockPool.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

using namespace eng;

namespace {

// A freed block is handed out again for a request of its size class, never while in use; a
// block too big for the pool comes and goes through the heap.
TEST(BlockPoolTest, AFreedBlockIsReusedForItsSizeClassOnly) {
    const size_t size = 250;  // its own class (193..256 bytes) in this test binary
    void* a = BlockPool::Take(size);
    void* b = BlockPool::Take(size);
    ASSERT_NE(a, b);
    std::memset(a, 0xab, size);
    std::memset(b, 0xcd, size);
    const size_t waiting = BlockPool::Waiting(size);
    BlockPool::Give(a, size);
    EXPECT_EQ(BlockPool::Waiting(size), waiting + 1);
    void* other = BlockPool::Take(BlockPool::kGrain);  // another class: not a
    EXPECT_NE(other, a);
    void* again = BlockPool::Take(200);  // the same class
    EXPECT_EQ(again, a);
    EXPECT_EQ(BlockPool::Waiting(size), waiting);
    EXPECT_EQ(static_cast<unsigned char*>(b)[size - 1], 0xcd) << "the block in use is untouched";
    void* big = BlockPool::Take(BlockPool::kMaxPooled + 1);
    BlockPool::Give(big, BlockPool::kMaxPooled + 1);
    EXPECT_EQ(BlockPool::Waiting(BlockPool::kMaxPooled + 1), 0u);
    BlockPool::Give(again, 200);
    BlockPool::Give(b, size);
    BlockPool::Give(other, BlockPool::kGrain);

    // Shared states made on the pool reuse its blocks too.
    std::set<const void*> seen;
    for (int i = 0; i < 50; ++i) {
        auto p = std::allocate_shared<std::array<char, 300>>(PoolAllocator<char>());
        seen.insert(p.get());
    }
    EXPECT_EQ(seen.size(), 1u);
}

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

// Lines share one buffer; a line begun while another is still being built (or one handed on
// by move) must come out whole, and the buffer must serve the next line cleanly after both.
TEST(TraceTest, OverlappingAndMovedLinesComeOutWhole) {
    eng::Application app;
    eng::Trace::ClearCaptured();
    eng::Trace::CaptureInMemory(true);
    {
        auto outer = eng::Trace::Emit("outer");
        outer.Int("n", -12);
        {
            auto inner = eng::Trace::Emit("inner");
            auto moved = std::move(inner);
            moved.Str("who", "AI1");
            outer.Str("late", "x");
        }
        auto movedOuter = std::move(outer);
        movedOuter.Bool("end", false);
    }
    eng::Trace::Emit("next").Int("n", 7);
    eng::Trace::CaptureInMemory(false);
    EXPECT_EQ(eng::Trace::Captured(),
              "{\"t\":0.000,\"event\":\"inner\",\"who\":\"AI1\"}\n"
              "{\"t\":0.000,\"event\":\"outer\",\"n\":-12,\"late\":\"x\",\"end\":false}\n"
              "{\"t\":0.000,\"event\":\"next\",\"n\":7}\n");
    eng::Trace::ClearCaptured();
}

}  // namespace
