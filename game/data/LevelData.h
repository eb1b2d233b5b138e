// One row of the level reward table.
#pragma once

class LevelData {
  public:
    int money = 0;
    int prop = 0;       // 0..5
    int character = 0;  // -1..5
    LevelData() = default;
    LevelData(int money_, int prop_, int character_)
        : money(money_), prop(prop_), character(character_) {}
};
