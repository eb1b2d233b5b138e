// What the AI hunter is doing. The values are stored and compared as integers.
#pragma once

enum class EnemyAIState : int {
    Idel = 0,         // before the match starts: stands still
    Attack = 1,       // swinging at the locked hider
    Patrol = 2,       // walking the patrol route, looking for hiders
    Observe = 3,      // looking around at a patrol point for patrolCD seconds
    Chase = 4,        // running after the locked hider
    End = 5,          // final; nothing requests it
    ChaseRepair = 6,  // running to the machine somebody started to decode
};

// The member's name as text ("Patrol"), as the trace shows it.
constexpr const char* ToString(EnemyAIState s) {
    switch (s) {
        case EnemyAIState::Idel:
            return "Idel";
        case EnemyAIState::Attack:
            return "Attack";
        case EnemyAIState::Patrol:
            return "Patrol";
        case EnemyAIState::Observe:
            return "Observe";
        case EnemyAIState::Chase:
            return "Chase";
        case EnemyAIState::End:
            return "End";
        case EnemyAIState::ChaseRepair:
            return "ChaseRepair";
    }
    return "?";
}
