// Put on controls that only work with adverts (the video buttons): they disappear shortly
// after they are shown when the build has no adverts (type 0, or no bridge at all).
#pragma once

#include "engine/core/Component.h"

class ADGGType : public eng::Behaviour {
  public:
    void OnEnable() override;
};
