// What the player's devices (keyboard, mouse, gamepad, on-screen controls or a bot) ask the
// character to do this frame. The controller reads it; the windowed loop, the on-screen
// joystick and the headless bot write it.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace eng {

struct InputState {
    Vec2 move;                    // x strafe, y forward, each -1..1
    Vec2 look;                    // camera delta this frame (pixels or stick units)
    bool jump = false;            // held or pressed this frame; the controller clears it
    bool sprint = false;          // sprint toggle state
    bool interact = false;        // the interact key
    bool analogMovement = false;  // true when `move` comes from a stick (speed follows its length)
    // Letter keys held this frame, 'a' to 'z', for developer aids (the game speed keys); the
    // windowed loop writes them, headless runs leave them up.
    std::array<bool, 26> letterKeys{};
    bool LetterHeld(char c) const {
        const int i = (c >= 'A' && c <= 'Z') ? c - 'A' : c - 'a';
        return i >= 0 && i < 26 && letterKeys[static_cast<size_t>(i)];
    }
};

}  // namespace eng
