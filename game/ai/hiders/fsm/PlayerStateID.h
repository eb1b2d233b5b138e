// What the state-machine student is doing: the ids of its six states. `NullState` means "none"
// and is never stored in a machine.
#pragma once

enum class PlayerStateID : int {
    NullState = 0,
    Search = 1,      // walking to its target machine
    Repair = 2,      // decoding a machine
    RunAway = 3,     // fleeing to an escape point
    Object = 4,      // disguised as a scene object
    BeAttacked = 5,  // taking a blow
    Death = 6,       // out of the match for good
};

// The member's name as text ("Search"), as the machine's log lines show it.
constexpr const char* ToString(PlayerStateID id) {
    switch (id) {
        case PlayerStateID::NullState:
            return "NullState";
        case PlayerStateID::Search:
            return "Search";
        case PlayerStateID::Repair:
            return "Repair";
        case PlayerStateID::RunAway:
            return "RunAway";
        case PlayerStateID::Object:
            return "Object";
        case PlayerStateID::BeAttacked:
            return "BeAttacked";
        case PlayerStateID::Death:
            return "Death";
    }
    return "?";
}
