// The match controller of the "Game" scene, published in GameSys.Instance while its scene is
// loaded. The rules of a match (machines, clock, AI, endings) grow in this class.
#pragma once

#include "game/framework/SystemManager.h"

class GameSys : public SystemManager {
  public:
    static inline GameSys* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
};
