// Frame-rate figures of a windowed run, as a player would feel them: every frame's wall time
// (mean frames per second, the 1 % low, the worst frame) and, from a sample of frames drawn
// with the renderer's pass timing on, where the drawing time goes. Written as one JSON object
// (`--fps-report FILE`).
//
// The 1 % low is the frame rate over the slowest 1 % of the frames (their mean time), so one
// hitch in a short run weighs as it does for the player.
#pragma once

#include <string>
#include <vector>

namespace eng::gl {
struct RenderStats;
}

namespace app {

class FpsReport {
  public:
    // One frame of `seconds` wall time, counted in the frame-rate figures; `gameTime` (seconds
    // since the start, negative when unknown) says where the slowest frames fell.
    void AddFrame(double seconds, double gameTime = -1.0);
    // The pass times, draw calls and triangles of a frame drawn with pass timing on (such a
    // frame is slower, so it is not counted by AddFrame).
    void AddPasses(const eng::gl::RenderStats& stats);

    int frames() const { return static_cast<int>(frameSeconds_.size()); }
    double meanFps() const;
    double lowFps() const;  // over the slowest 1 % of the frames
    double worstFrameMs() const;
    double medianFrameMs() const;
    // Means over the frames drawn with pass timing (0 without any).
    double passMs(int pass) const;
    double passFragments(int pass) const;
    double drawCalls() const;
    double triangles() const;
    double uiQuads() const;

    // The report as one JSON object; `context` fields (already JSON, e.g.
    // "\"window\":\"1920x1080\"") are added as they are.
    std::string Json(const std::string& context) const;
    // Writes Json(context) to `path` (replaced atomically); false with a reason.
    bool Write(const std::string& path, const std::string& context, std::string* error) const;

  private:
    std::vector<double> frameSeconds_;
    std::vector<double> frameGameTimes_;
    std::vector<double> passMs_;         // sums over the sampled frames, one per pass
    std::vector<double> passFragments_;  // the same for the fragments written
    int passSamples_ = 0;
    double drawCalls_ = 0, triangles_ = 0, uiQuads_ = 0;  // sums over the sampled frames
};

}  // namespace app
