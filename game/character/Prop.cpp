#include "game/character/Prop.h"
