// The intro of a match: the cut-scene played by the scene's cut-scene player from the first
// frame of "Game". When the human hunts, the chosen hunter takes the place of the "Enemy" figure;
// once the cut-scene has stopped and rewound to time 0, the match controller is told, once
// (GameSys.EndCG), and takes the match on to the guide.
//
// Costs: one check of the player's state per frame until the end is reported.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class CutscenePlayer;
class GameObject;
}  // namespace eng

class TimelineManager : public eng::Behaviour {
  public:
    // The three hunter figures of the cut-scene, in hunter order (ids 4, 5, 6) (scene).
    std::vector<eng::GameObject*> enemyList;
    // The cut-scene player of the same object, taken when created.
    eng::CutscenePlayer* director = nullptr;
    // The end of the cut-scene has been reported.
    bool endCG = false;

    // Takes the player and, for a human hunter, binds every "Enemy" track that has clips to
    // the chosen hunter's figure.
    void Awake() override;
    // Reports the end once: not playing and back at time 0.
    void Update() override;
};
