// Something of the level a character can put in focus and interact with once, when the focused
// character comes within `radius`. Machines, the downed AI team-mates' rescue and the scene props
// build on it.
//
// Costs: one distance test per frame while in focus and not yet interacted.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class Transform;
}

class Interactable : public eng::Behaviour {
  public:
    float radius = 3.0f;                          // reach of the interaction, metres [limit: >= 0]
    eng::Transform* interactableTrans = nullptr;  // point measured from; own transform if unset
    bool isFocus = false;                         // in focus
    eng::Transform* player = nullptr;  // the focused character (the human's body at start)
    bool hasInteracted = false;        // Interact already ran for this focus
    bool hasExitInteracted = true;     // the focus has ended

    // Start step: takes the human's body as `player` and the own transform if none was set.
    void Start() override;
    // Frame step: interacts once when the focused character is within reach.
    void Update() override;
    // The interaction itself; the base only logs it.
    virtual void Interact();
    // Ends an interaction early; the base does nothing.
    virtual void exitInteract();

    // Puts this in focus for the character `t` (a new chance to interact).
    void OnFoucsed(eng::Transform* t);
    // Drops the focus.
    void OnDeFoucsed();
};
