// A developer aid: the game speed from the keyboard. While A is held the time scale drops by
// `difference` per frame, while S is held it rises, and D sets it back to 1. A, S and D are also
// movement keys on a desktop, so the shipped "Game" scene does not carry it: it is added only
// with the developer flag.
#pragma once

#include "engine/core/Component.h"

class TimeController : public eng::Behaviour {
  public:
    float difference = 0.01f;  // change of the time scale per frame while A or S is held

    void Update() override;
};
