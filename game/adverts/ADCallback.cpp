#include "game/adverts/ADCallback.h"
