// The store channel's daily game-centre prompt: the entry button shows once per day of the
// month until the player enters the game centre through it; then the prompt hides for the rest
// of that day (the day number is kept in "kelm_gamecenter_day") and a notice congratulates the
// player. Only the day of the month is compared, as the channel's rule asks.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

class KelmScript : public eng::Behaviour {
  public:
    eng::GameObject* gamecenterLayer = nullptr;  // the game-centre dialog
    eng::GameObject* btn1 = nullptr;             // the entry button
    eng::GameObject* btn2 = nullptr;             // the prompt's second button
    // Today's day of the month, 1..31 (the device's local date when empty; tests set it).
    std::function<int()> dayOfMonth;

    void Start() override;
    // The entry button: opens the dialog.
    void clickbtn();
    // The dialog's button: asks the platform to open the game centre.
    void open();

  private:
    int Today() const;
    void OnEntered();
};
