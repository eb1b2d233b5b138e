// One entry of the character catalogue: ids 0 to 3 are the hiders, 4 to 6 the hunters.
#pragma once

#include <string>

class CharacterData {
  public:
    int id = 0;               // catalogue id, equal to its key in the catalogue
    std::string name;         // internal name ("nv1", "tuzi", ...)
    std::string iconDir;      // portrait of the menus, under "PeekIcon/"
    std::string iconGameDir;  // avatar of the match's status panel, under "PeekIcon/"
    std::string chineseName;  // the name the player reads
    std::string Description;  // the character store's text
    bool isHidden = false;    // a hider (true) or a hunter (false)
    bool isMan = false;       // male voice: picks the hurt sound of an AI hider

    CharacterData() = default;
    CharacterData(int id, std::string name, std::string iconDir, std::string iconGameDir,
                  std::string chineseName, std::string description, bool isHidden, bool isMan);
};
