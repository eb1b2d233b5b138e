/*
 * Builds a character entry by moving every by-value string into its field, so a caller that passes
 * temporaries pays for no second copy of the texts.
 */
#include "game/data/CharacterData.h"

#include <utility>

CharacterData::CharacterData(int id_, std::string name_, std::string iconDir_,
                             std::string iconGameDir_, std::string chineseName_,
                             std::string description, bool isHidden_, bool isMan_)
    : id(id_),
      name(std::move(name_)),
      iconDir(std::move(iconDir_)),
      iconGameDir(std::move(iconGameDir_)),
      chineseName(std::move(chineseName_)),
      Description(std::move(description)),
      isHidden(isHidden_),
      isMan(isMan_) {}
