#include "game/framework/JsonManager.h"
