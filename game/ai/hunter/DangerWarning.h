// The danger warning an AI hunter gives the human: the red overlay (and heartbeat) while the
// human's character is within `dangerDis` of the hunter, kept 1 s after it leaves. Both AI
// hunters call this every frame; whether the overlay shows at all is the match controller's
// choice (only to a human hider).
#pragma once

#include <functional>

namespace eng {
class Behaviour;
}

// `isAroundPlayer` is the hunter's flag "the warning is showing"; `hide` is the hunter's own
// HideDangerView, scheduled by that name as a delayed call of `hunter`.
void UpdateDangerWarning(eng::Behaviour& hunter, float dangerDis, bool& isAroundPlayer,
                         std::function<void()> hide);

inline constexpr float kDangerLingerSeconds = 1.0f;  // the warning stays this long after leaving
