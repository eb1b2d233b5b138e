// Fixed names of the game: the display names of the six props, in the prop order that the
// prop store's buttons and the save file's stocks follow (bloodBag, speedShoes,
// perspectivePowder, flashCamera, ITill, invisibleClothes).
#pragma once

#include <string>
#include <vector>

class Constants {
  public:
    static const std::vector<std::string> propName;
};
