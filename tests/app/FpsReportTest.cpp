// The frame-rate figures of a measured window run: the 1 % low is the rate over the slowest
// hundredth of the frames, so one hitch in a hundred frames sets it; pass times are means over
// the frames drawn with pass timing, and frames without timing are not mixed in; the slowest
// frames are named with their game time.
#include <gtest/gtest.h>

#include <string>

#include "app/FpsReport.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

using eng::gl::RenderPass;
using eng::gl::RenderStats;

TEST(FpsReport, OneHitchInAHundredFramesSetsTheLowAndTheWorstButBarelyTheMean) {
    app::FpsReport r;
    for (int i = 0; i < 99; ++i) r.AddFrame(i == 40 ? 0.020 : 0.010, i * 0.1);
    r.AddFrame(0.050, 12.5);
    EXPECT_EQ(r.frames(), 100);
    EXPECT_NEAR(r.meanFps(), 100.0 / 1.05, 1e-6);
    EXPECT_NEAR(r.lowFps(), 20.0, 1e-6);
    EXPECT_NEAR(r.worstFrameMs(), 50.0, 1e-9);
    EXPECT_NEAR(r.medianFrameMs(), 10.0, 1e-9);
    // The slowest frames come first, each with the game time it was drawn at.
    const std::string json = r.Json("");
    EXPECT_NE(json.find("\"slowest_frames\":[{\"ms\":50.00,\"game_time\":12.50},"
                        "{\"ms\":20.00,\"game_time\":4.00},"),
              std::string::npos)
        << json;
}

TEST(FpsReport, ListsEveryFrameOfTheSlowestHundredth) {
    // 1000 frames: the ten slowest set the low, and all ten are named, slowest first.
    app::FpsReport r;
    for (int i = 0; i < 1000; ++i) r.AddFrame(i % 100 == 7 ? 0.030 + i * 1e-6 : 0.010, i * 0.01);
    const std::string json = r.Json("");
    const size_t list = json.find("\"slowest_frames\":[");
    ASSERT_NE(list, std::string::npos) << json;
    int named = 0;
    for (size_t at = json.find("\"ms\":", list); at != std::string::npos;
         at = json.find("\"ms\":", at + 1))
        ++named;
    EXPECT_EQ(named, 10) << json;
    EXPECT_EQ(json.find("{\"ms\":30.91,\"game_time\":9.07}"), list + 18) << json;
}

TEST(FpsReport, AnEmptyRunReportsZeroesRatherThanDividingByNothing) {
    app::FpsReport r;
    EXPECT_EQ(r.meanFps(), 0.0);
    EXPECT_EQ(r.lowFps(), 0.0);
    EXPECT_EQ(r.worstFrameMs(), 0.0);
    EXPECT_EQ(r.passMs(0), 0.0);
    const std::string json = r.Json("");
    EXPECT_NE(json.find("\"frames\":0"), std::string::npos) << json;
}

TEST(FpsReport, PassTimesAreMeansOverTheTimedFramesOnly) {
    app::FpsReport r;
    RenderStats untimed;  // pass timing off: its zeros must not pull the means down
    untimed.drawCalls = 1000;
    r.AddPasses(untimed);
    for (double ms : {4.0, 8.0}) {
        RenderStats s;
        s.passesTimed = true;
        s.passMs[static_cast<int>(RenderPass::Opaque)] = ms;
        s.passFragments[static_cast<int>(RenderPass::Ui)] = 2e6;
        s.drawCalls = 100;
        r.AddPasses(s);
    }
    EXPECT_NEAR(r.passMs(static_cast<int>(RenderPass::Opaque)), 6.0, 1e-9);
    EXPECT_NEAR(r.passFragments(static_cast<int>(RenderPass::Ui)), 2e6, 1e-3);
    EXPECT_NEAR(r.drawCalls(), 100.0, 1e-9);
    EXPECT_EQ(r.frames(), 0);  // timed frames are not frame-rate frames
    const std::string json = r.Json("\"window\":\"1920x1080\"");
    EXPECT_EQ(json.rfind("{\"window\":\"1920x1080\",", 0), 0u) << json;
    EXPECT_NE(json.find("\"opaque\":6.00"), std::string::npos) << json;
    EXPECT_NE(json.find("\"ui\":2.00"), std::string::npos) << json;  // megafragments
}

}  // namespace
