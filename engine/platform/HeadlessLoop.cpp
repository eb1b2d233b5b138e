/*
 * Steps the application with one fixed frame time, either for a set count or until a condition
 * holds.
 */
#include "engine/platform/HeadlessLoop.h"

#include "engine/core/Application.h"

namespace eng {

HeadlessLoop::HeadlessLoop(Application& app, double frameSeconds)
    : app_(app), frame_(frameSeconds > 0 ? frameSeconds : 1.0 / 60.0) {}

void HeadlessLoop::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        app_.Step(frame_);
        ++frames_;
    }
}

bool HeadlessLoop::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    double elapsed = 0;
    // With maxSeconds at 0 or below no frame runs and `done` is never asked.
    while (elapsed < maxSeconds) {
        app_.Step(frame_);
        ++frames_;
        elapsed += frame_;
        if (done()) return true;
    }
    return false;
}

}  // namespace eng
