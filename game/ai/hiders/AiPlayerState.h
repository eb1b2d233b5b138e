// What an AI hider is doing. The values are stored and compared as integers.
#pragma once

enum class AiPlayerState : int {
    NullState = 0,  // before the match starts
    Search = 1,     // walking to its target machine
    Repair = 2,     // decoding the machine it reached
    RunAway = 3,    // saw the hunter: picks another machine at once, never stays current
    Object = 4,     // reserved for the disguise; no rule enters it
    Hurt = 5,       // just took a blow; passes through to Dying or RunAway in the same call
    Death = 6,      // final; no rule enters it
    Dying = 7,      // knocked down (crawls on; a team-mate or its own luck gets it up)
    Heal = 8,       // reserved; no rule enters it
};

// The member's name as text ("Search"), as the trace shows it.
constexpr const char* ToString(AiPlayerState s) {
    switch (s) {
        case AiPlayerState::NullState:
            return "NullState";
        case AiPlayerState::Search:
            return "Search";
        case AiPlayerState::Repair:
            return "Repair";
        case AiPlayerState::RunAway:
            return "RunAway";
        case AiPlayerState::Object:
            return "Object";
        case AiPlayerState::Hurt:
            return "Hurt";
        case AiPlayerState::Death:
            return "Death";
        case AiPlayerState::Dying:
            return "Dying";
        case AiPlayerState::Heal:
            return "Heal";
    }
    return "?";
}
