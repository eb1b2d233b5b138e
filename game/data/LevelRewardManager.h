// The level reward table (keys 0 to 19), built when the manager is created. Nothing reads it
// yet: the level-up box has fixed contents of its own. Same duplicate rule as the character
// catalogue.
#pragma once

#include <map>

#include "engine/core/Component.h"
#include "game/data/LevelData.h"

class LevelRewardManager : public eng::Behaviour {
  public:
    static LevelRewardManager* instance;
    std::map<int, LevelData> levelDataDir;

    void Awake() override;
    void OnDestroy() override;
    void Init();
};
