/*
 * Converts the AI choice from and to its stored text, writing only on a change.
 */
#include "game/ai/AiGeneration.h"

#include "engine/core/Preferences.h"

bool ParseAiGeneration(const std::string& text, AiGeneration& out) {
    if (text == "direct") {
        out = AiGeneration::direct;
    } else if (text == "fsm") {
        out = AiGeneration::fsm;
    } else {
        return false;
    }
    return true;
}

AiGeneration LoadAiGeneration(const eng::Preferences& prefs) {
    AiGeneration g = AiGeneration::direct;
    // The parse result can be ignored: for unknown text g keeps the default it was given above.
    ParseAiGeneration(prefs.GetString(kAiGenerationKey, ToString(AiGeneration::direct)), g);
    return g;
}

void SaveAiGeneration(eng::Preferences& prefs, AiGeneration generation) {
    if (prefs.GetString(kAiGenerationKey) != ToString(generation)) {
        prefs.SetString(kAiGenerationKey, ToString(generation));
    }
}
