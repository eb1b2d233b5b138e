// The start-up overlay: hides its own object 2 s after it starts.
#pragma once

#include "engine/core/Component.h"

class loadingEnable : public eng::Behaviour {
  public:
    void Start() override;
};
