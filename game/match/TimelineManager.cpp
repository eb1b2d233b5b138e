/*
 * Swaps the hunter's figure into the cut-scene at creation, then polls the player each frame until
 * the intro is over. endCG latches the report, so GameSys hears of it once.
 */
#include "game/match/TimelineManager.h"

#include "engine/animation/CutscenePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"

void TimelineManager::Awake() {
    director = gameObject()->GetComponent<eng::CutscenePlayer>();
    GameManager* gm = GameManager::Instance;
    if (!director || !gm || gm->isHidden) return;  // a hider's intro keeps its own figure
    // Hunter id 5 gives index 1, the second figure; an id outside the list leaves the bindings
    // alone.
    const int index = gm->currentHunterIndex - 4;
    eng::GameObject* figure = index >= 0 && index < static_cast<int>(enemyList.size())
                                  ? enemyList[static_cast<size_t>(index)]
                                  : nullptr;
    if (!figure) return;
    for (eng::CutsceneTrack& track : director->tracks()) {
        if (track.kind != eng::CutsceneTrackKind::Animation || track.name != "Enemy") continue;
        if (!track.clips.empty()) track.binding = figure;
    }
}

void TimelineManager::Update() {
    if (endCG) return;
    // Without a cut-scene player there is no intro to wait for.
    const bool over = !director || (!director->isPlaying() && director->time() == 0.0f);
    // Without a GameSys, endCG stays false and the check repeats next frame.
    if (!over || !GameSys::Instance) return;
    endCG = true;
    GameSys::Instance->EndCG();
}
