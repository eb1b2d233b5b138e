/*
 * Advances the registered cut-scene players and animators once per Tweens phase, handing each the
 * scaled or unscaled frame time it asks for. Remove only blanks a slot and Step closes the gaps at
 * its end, so the lists can change while Step walks them.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/CutscenePlayer.h"

namespace eng {

namespace {
template <class T>
void Drop(std::vector<T*>& list, T* item) {
    // Erasing here would shift later entries under the index loops in Step, and one would miss its
    // frame.
    std::replace(list.begin(), list.end(), item, static_cast<T*>(nullptr));
}
template <class T>
void Compact(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}
}  // namespace

AnimationSystem::AnimationSystem(Application& app) : app_(app) {
    app.AddHook(Phase::Tweens, [this] { Step(); });
}

void AnimationSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end())
        animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    Drop(animators_, a);
}

void AnimationSystem::Add(CutscenePlayer* p) {
    if (std::find(players_.begin(), players_.end(), p) == players_.end()) players_.push_back(p);
}

void AnimationSystem::Remove(CutscenePlayer* p) {
    Drop(players_, p);
}

void AnimationSystem::Step() {
    // A nested call from a callback would advance entries twice and compact lists the outer loop
    // still indexes.
    if (stepping_) return;
    stepping_ = true;
    const float scaled = app_.deltaTime();
    const float unscaled = app_.unscaledDeltaTime();
    // By index and up to the count at the start: callbacks may add or remove entries.
    const size_t np = players_.size();
    for (size_t i = 0; i < np; ++i) {
        CutscenePlayer* p = players_[i];
        if (!p) continue;
        app_.Guard("cut-scene", p, [&] { p->Advance(p->useUnscaledTime ? unscaled : scaled); });
    }
    // Counted after the players ran, so an animator a cut-scene has just added still advances this
    // frame.
    const size_t na = animators_.size();
    for (size_t i = 0; i < na; ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        app_.Guard("animator", a, [&] { a->Advance(a->useUnscaledTime ? unscaled : scaled); });
    }
    Compact(players_);
    Compact(animators_);
    stepping_ = false;
}

}  // namespace eng
