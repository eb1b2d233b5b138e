/*
 * Hands a free machine to the player's CharacterManager on trigger contact and ends the repair on
 * a hit. isEnter works as a latch: taking a machine clears it and BeAttack sets it again, so
 * triggers in between change nothing.
 */
#include "game/character/RepairMachine.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"
#include "game/character/ThirdPersonController.h"

void RepairMachine::Start() {
    characterManager = gameObject()->GetComponent<CharacterManager>();
    controller = gameObject()->GetComponent<ThirdPersonController>();
}

void RepairMachine::OnTriggerEnter(eng::Collider* other) {
    if (!other || !characterManager || !isEnter) return;
    eng::GameObject* go = other->gameObject();
    if (!go->CompareTag("Machine")) return;
    Machine* machine = go->GetComponent<Machine>();
    // A machine that already has a repairPlayer leaves isEnter set, so the next trigger can still
    // supply one.
    if (machine && !machine->repairPlayer) {
        characterManager->currentMachine = machine;
        isEnter = false;
    }
}

void RepairMachine::BeAttack() {
    if (characterManager && characterManager->currentMachine) {
        Machine* machine = characterManager->currentMachine;
        // Only the player's own repair ends: a team-mate at that machine goes on.
        if (machine->repairPlayer == gameObject()) machine->StopRepair();
    }
    // Called even without a current machine, because it also clears the repair flag, the pose and
    // the panel.
    if (controller) controller->OutMachine();
    isEnter = true;
}
