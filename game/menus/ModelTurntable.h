// Turns its object slowly about the vertical axis: the stand of the menus' character display.
#pragma once

#include "engine/core/Component.h"

class ModelTurntable : public eng::Behaviour {
  public:
    float degreesPerSecond = 15.0f;  // turning speed, degrees of yaw per second of scaled time

    void Update() override;

  private:
    float yaw_ = 0.0f;
    bool begun_ = false;
};
