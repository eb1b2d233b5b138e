// What the state-machine hunter is doing: the ids of its four states. `NullState` means "none"
// and is never stored in a machine.
#pragma once

enum class EnemyStateID : int {
    NullState = 0,
    Patrol = 1,   // walking to a patrol point and standing there
    Observe = 2,  // looking around near where a target was lost
    Chase = 3,    // running after its target
    Attack = 4,   // striking its target in four-second cycles
};

// The member's name as text ("Patrol"), as the machine's log lines show it.
constexpr const char* ToString(EnemyStateID id) {
    switch (id) {
        case EnemyStateID::NullState:
            return "NullState";
        case EnemyStateID::Patrol:
            return "Patrol";
        case EnemyStateID::Observe:
            return "Observe";
        case EnemyStateID::Chase:
            return "Chase";
        case EnemyStateID::Attack:
            return "Attack";
    }
    return "?";
}
