// The main menu hub of "Main": the side choice, the chosen character's avatar and the way to
// the other menus. It lives in the persistent "GameManager" template and is reopened whenever
// "Main" loads again. The menu's buttons and the avatar grow in this class.
#pragma once

#include "game/framework/WindowManager.h"

namespace eng {
class Application;
}

class MainPanel : public WindowManager {
  public:
    // Loads "Main" (behind the loading panel when the loader runs), then reopens `menu` if it
    // still lives and plays the menu music again: the way back from the settlement and the
    // reward box.
    static void ReturnTo(eng::Application& app, MainPanel* menu);
};
