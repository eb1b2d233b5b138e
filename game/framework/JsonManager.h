// A persistent service slot for JSON saving; the save file is PlayerData's, so both
// operations do nothing.
#pragma once

#include "game/framework/SingletonMono.h"

class JsonManager : public SingletonMono<JsonManager> {
  public:
    void SaveDate() {}
    void GetDate() {}
};
