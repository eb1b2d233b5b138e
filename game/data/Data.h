// The save file's record: exactly the thirteen values "Data.txt" holds, in the file's key order.
// A plain value; PlayerData copies it in and out.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Json;
}

class Data {
  public:
    int money = 0;
    int day = 0;
    int day2 = 0;
    int level = 0;
    int levelPrg = 0;
    std::vector<bool> unlockCharacter = std::vector<bool>(4, false);
    std::vector<int> characterChip = std::vector<int>(4, 0);
    int bloodBag = 0;
    int speedShoes = 0;
    int perspectivePowder = 0;
    int flashCamera = 0;
    int ITill = 0;
    int invisibleClothes = 0;

    // The six item props' keys, in the file's (and the stores') order.
    static constexpr const char* kPropKeys[6] = {"bloodBag",    "speedShoes", "perspectivePowder",
                                                 "flashCamera", "ITill",      "invisibleClothes"};

    // The one-line JSON object of the save file, keys in field order.
    eng::Json ToJson() const;
    // Reads the values of `json` by key over `out` (absent keys keep their creation values).
    // False, with `why`, when `json` is not an object or a known key holds a value of another
    // type (a string for a number, a fraction, a number beyond an int, a mixed array).
    static bool FromJson(const eng::Json& json, Data& out, std::string* why = nullptr);
};
