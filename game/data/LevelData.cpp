#include "game/data/LevelData.h"
