// The state-machine variant of the match scene "Game": the same school, machines, human
// character, intro and overlays, with the state-machine hunter `Enemy` and four state-machine
// students `AIPlayer` in place of EnemyAI and AiPlayer. The scene registered as "Game" builds
// this variant when the preference store chooses it (AiGeneration "fsm").
//
// What the pair reads of the scene: the hunter "Enemy" (tag "Enemy") with `eyes` (a child at
// head height) and its two strike effects; the students (tag "Player") with `eyes` inside their
// body, so that the body stays the first child and a disguise copy the second.
#pragma once

#include "content/game/GameScene.h"

namespace content {

// The state-machine pair.
MatchCast FsmCast();

// Builds the match scene with the state-machine pair.
void BuildFsmGameScene(eng::Application& app, const GameSceneOptions& options = {});

}  // namespace content
