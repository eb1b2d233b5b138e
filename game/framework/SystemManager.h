// Base of the in-scene systems (the match controller, the prop system): when it starts it
// takes its references to the persistent services. It lives and dies with its scene.
#pragma once

#include "engine/core/Component.h"

class ResSvc;
class TimerSvc;
class AudioSvc;

class SystemManager : public eng::Behaviour {
  public:
    ResSvc* resSvc = nullptr;
    TimerSvc* timerSvc = nullptr;
    AudioSvc* audioSvc = nullptr;

    // Subclasses that override Start call this one first.
    void Start() override;
    // Caches ResSvc.Instance, TimerSvc.Instance and AudioSvc.Instance.
    virtual void Init();
    // Destroys this system's scene object.
    void DestroySystemManager();
};
