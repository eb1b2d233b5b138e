/*
 * Counts each vibration, then hands it to the installed handler or, when none is set, writes a
 * debug line; handler and count are shared by the whole process.
 */
#include "engine/audio/Handheld.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}
int g_vibrations = 0;
}  // namespace

void Handheld::Vibrate() {
    ++g_vibrations;
    if (auto& h = Handler()) {
        try {
            h();
        } catch (...) {
            LOG_WARN("Handheld.Vibrate: the platform handler failed");
        }
        // A handler that failed gets no debug line either.
        return;
    }
    LOG_DEBUG("Handheld.Vibrate");
}

void Handheld::SetVibrateHandler(std::function<void()> handler) {
    Handler() = std::move(handler);
}

int Handheld::vibrateCount() {
    return g_vibrations;
}

}  // namespace eng
