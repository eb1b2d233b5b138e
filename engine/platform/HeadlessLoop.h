// The headless game loop: fixed frame time, no window, no audio device, so a run with the same
// seed and options repeats exactly.
#pragma once

#include <cstdint>
#include <functional>

namespace eng {

class Application;

class HeadlessLoop {
  public:
    // frameSeconds: the fixed frame time [limit: > 0; default 1/60 s].
    explicit HeadlessLoop(Application& app, double frameSeconds = 1.0 / 60.0);
    // Runs exactly `frames` frames.
    void RunFrames(int64_t frames);
    // Runs frames until `done` answers true (checked after each frame) or `maxSeconds` of
    // unscaled time have passed. Returns true when `done` ended the loop.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    double frameSeconds() const { return frame_; }
    int64_t framesRun() const { return frames_; }

  private:
    Application& app_;
    double frame_;
    int64_t frames_ = 0;
};

}  // namespace eng
