// The character catalogue (ids 0 to 6), built in code when the manager starts and read-only
// after that. Lives in the menu scene "Main": a second manager while the first is alive
// destroys its own object, and a manager destroyed with its scene hands over to the next one.
#pragma once

#include <map>

#include "engine/core/Component.h"
#include "game/data/CharacterData.h"

class CharacterDataManager : public eng::Behaviour {
  public:
    static CharacterDataManager* instance;
    // Empty until the manager starts; then exactly the keys 0 to 6 (use at() or find()).
    std::map<int, CharacterData> characterDic;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void InitCharacterData();
};
