// The named transitions of the state-machine student. `NullTransition` means "none" and is never
// stored in a state's table; `SeeObject` is in no table.
#pragma once

enum class PlayerTransition : int {
    NullTransition = 0,
    NoEnemy = 1,
    SeeEnemy = 2,
    SeeMachine = 3,
    CatchEnemy = 4,
    SeeObject = 5,
    BeObject = 6,
    Death = 7,
};

// The member's name as text ("NoEnemy"), as the machine's log lines show it.
constexpr const char* ToString(PlayerTransition t) {
    switch (t) {
        case PlayerTransition::NullTransition:
            return "NullTransition";
        case PlayerTransition::NoEnemy:
            return "NoEnemy";
        case PlayerTransition::SeeEnemy:
            return "SeeEnemy";
        case PlayerTransition::SeeMachine:
            return "SeeMachine";
        case PlayerTransition::CatchEnemy:
            return "CatchEnemy";
        case PlayerTransition::SeeObject:
            return "SeeObject";
        case PlayerTransition::BeObject:
            return "BeObject";
        case PlayerTransition::Death:
            return "Death";
    }
    return "?";
}
