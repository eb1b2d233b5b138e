// Which AI plays a match: the direct-switch pair (AiPlayer and EnemyAI, the default) or the
// state-machine pair (AIPlayer and Enemy). The choice is kept in the preference store under
// "AiGeneration" ("direct" or "fsm") and read when the match scene is built; anything else
// stored there counts as the default.
#pragma once

#include <string>

namespace eng {
class Preferences;
}

enum class AiGeneration : int {
    direct = 0,
    fsm = 1,
};

inline constexpr const char* kAiGenerationKey = "AiGeneration";

constexpr const char* ToString(AiGeneration g) {
    return g == AiGeneration::fsm ? "fsm" : "direct";
}

// "direct" or "fsm" to the choice; false (and `out` unchanged) for any other text.
bool ParseAiGeneration(const std::string& text, AiGeneration& out);
AiGeneration LoadAiGeneration(const eng::Preferences& prefs);
void SaveAiGeneration(eng::Preferences& prefs, AiGeneration generation);
