// The main menu hub of "Main": the side choice, the chosen character's avatar and the way to
// the other menus. It lives in the persistent "GameManager" template and is reopened whenever
// "Main" loads again. The menu's buttons and the avatar grow in this class.
#pragma once

#include "game/framework/WindowManager.h"

class MainPanel : public WindowManager {};
