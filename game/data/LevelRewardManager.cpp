/*
 * Fills a map of reward rows from a constant table. Awake claims the static pointer and fills the
 * map in one go, so the rows are there once it returns; a duplicate destroys its object and stays
 * empty.
 */
#include "game/data/LevelRewardManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

LevelRewardManager* LevelRewardManager::instance = nullptr;

void LevelRewardManager::Awake() {
    if (instance && instance != this) {
        gameObject()->app().Destroy(gameObject());
        return;
    }
    instance = this;
    Init();
}

void LevelRewardManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelRewardManager::Init() {
    // The columns are money, prop and character, and the row index is the key: key 6 gives 600, 3
    // and -1.
    static constexpr int kRows[20][3] = {{400, 1, 1}, {350, 4, 3},  {500, 0, 2},  {600, 0, 1},
                                         {300, 2, 4}, {400, 3, 0},  {600, 3, -1}, {400, 1, 3},
                                         {200, 4, 1}, {300, 2, 0},  {300, 3, 2},  {500, 1, -1},
                                         {200, 1, 4}, {350, 2, -1}, {200, 0, -1}, {400, 3, 2},
                                         {100, 5, 0}, {250, 5, -1}, {300, 2, 3},  {300, 3, 4}};
    levelDataDir.clear();
    for (int key = 0; key < 20; ++key) {
        levelDataDir[key] = LevelData(kRows[key][0], kRows[key][1], kRows[key][2]);
    }
}
