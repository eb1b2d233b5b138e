// The phone's vibration motor. On the desktop there is none: a vibration writes one debug log
// line ("Handheld.Vibrate") and counts, so tests can see it; a phone build installs a handler.
#pragma once

#include <functional>

namespace eng {

struct Handheld {
    // Vibrates the phone briefly.
    static void Vibrate();
    // What Vibrate does besides counting (empty: the debug log line).
    static void SetVibrateHandler(std::function<void()> handler);
    // Vibrations so far in this process.
    static int vibrateCount();
};

}  // namespace eng
