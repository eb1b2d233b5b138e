#include "game/menus/MainPanel.h"
