// Per-application list of the live Animators and cut-scene players, advanced once a frame in
// Phase::Tweens: cut-scenes first (they start states on the animators they drive), then the
// animators. Internal to engine/animation.
#pragma once

#include <vector>

#include "engine/core/Application.h"

namespace eng {

class Animator;
class CutscenePlayer;

class AnimationSystem : public Service {
  public:
    explicit AnimationSystem(Application& app);
    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(CutscenePlayer* p);
    void Remove(CutscenePlayer* p);
    void Step();

  private:
    Application& app_;
    std::vector<Animator*> animators_;  // null entries are dropped after each step
    std::vector<CutscenePlayer*> players_;
    bool stepping_ = false;
};

}  // namespace eng
