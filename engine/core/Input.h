// What the player's devices (keyboard, mouse, gamepad, on-screen controls or a bot) ask the
// character to do this frame. The controller reads it; the windowed loop, the on-screen
// joystick and the headless bot write it.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct InputState {
    Vec2 move;                    // x strafe, y forward, each -1..1
    Vec2 look;                    // camera delta this frame (pixels or stick units)
    bool jump = false;            // held or pressed this frame; the controller clears it
    bool sprint = false;          // sprint toggle state
    bool interact = false;        // the interact key
    bool analogMovement = false;  // true when `move` comes from a stick (speed follows its length)
};

}  // namespace eng
