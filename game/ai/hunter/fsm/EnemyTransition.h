// The named transitions of the state-machine hunter. `NullTransition` means "none" and is never
// stored in a state's table.
#pragma once

enum class EnemyTransition : int {
    NullTransition = 0,
    SeePlayer = 1,
    NoPlayer = 2,
    LostPlayer = 3,
    CatchPlayer = 4,
};

// The member's name as text ("SeePlayer"), as the machine's log lines show it.
constexpr const char* ToString(EnemyTransition t) {
    switch (t) {
        case EnemyTransition::NullTransition:
            return "NullTransition";
        case EnemyTransition::SeePlayer:
            return "SeePlayer";
        case EnemyTransition::NoPlayer:
            return "NoPlayer";
        case EnemyTransition::LostPlayer:
            return "LostPlayer";
        case EnemyTransition::CatchPlayer:
            return "CatchPlayer";
    }
    return "?";
}
