#include "game/match/GameSys.h"

void GameSys::Awake() {
    Instance = this;
}

void GameSys::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
