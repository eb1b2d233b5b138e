// The skill of an AI hider, set per hider in the scene: how willing it is to stop and decode a
// machine it reaches and how likely its acceleration roll succeeds.
#pragma once

enum class AIPlayerType : int {
    Low = 0,       // never decodes; accelerates on 5 rolls in 10
    middle = 1,    // decodes on 3 rolls in 10, and only once its repair lock is lifted
    Advanced = 2,  // decodes by the match clock (not before 08:59); always accelerates
};

// An older twin of AIPlayerType with the same values. Nothing uses it; it stays beside the one
// in use (in this file, so no two header names differ only by letter case).
enum class AiPlayerType : int {
    Low = 0,
    middle = 1,
    Advanced = 2,
};

// A middle student takes a machine on a roll of 0 to 2 (of 0 to 9) while its repair lock is
// clear; taking one sets the lock again. Both AI generations decide it this way.
inline bool MiddleTakesRepair(int roll, bool& lockRepair) {
    if (roll > 2 || lockRepair) return false;
    lockRepair = true;
    return true;
}
