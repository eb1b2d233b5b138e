// On the human player: which machine the player may take, and the end of a repair when the
// player is hit at a machine.
#pragma once

#include "engine/core/Component.h"

class CharacterManager;
class ThirdPersonController;

class RepairMachine : public eng::Behaviour {
  public:
    CharacterManager* characterManager = nullptr;  // of the same object, fetched at start
    ThirdPersonController* controller = nullptr;   // of the same object, fetched at start
    bool isEnter = true;                           // true: the player may take a new machine

    void Start() override;
    // A free machine's trigger (tag "Machine") becomes the player's current machine.
    void OnTriggerEnter(eng::Collider* other) override;
    // The player was hit at a machine: the repair ends and a machine may be taken again.
    void BeAttack();
};
